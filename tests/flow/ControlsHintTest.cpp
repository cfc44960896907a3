// The first battle's hint of the controls: a line for each thing to try, worded for the
// device in use, each gone once done; with all done it goes, and a later start (the same
// options file) shows it no more.
#include <gtest/gtest.h>

#include "FlowTest.h"
#include "ui/PlayerOptions.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {

// The test plays the first battle with keys and, after each action, compares the whole list of
// hint lines still showing. This helper reads them in child order; a hint that is absent or hidden
// gives an empty list, the same as one with every line done. Progress builds up through the test,
// so the actions must keep their order. The second half starts a new world from the options file
// the first half left behind.
std::vector<std::string> Lines(World& w) {
    std::vector<std::string> out;
    Entity* hint = w.FindEntity("ControlsHint");
    if (!hint || !hint->ActiveInHierarchy()) return out;
    for (Entity* c : hint->Children())
        if (auto* l = c->GetComponent<Label>(); l && !l->Text().empty()) out.push_back(l->Text());
    return out;
}

// The key stays down for the press and the given number of frames after it; the 20 frames after
// release let the action take effect before the lines are read.
void Hold(World& w, Key k, int frames) {
    FrameWith(w, [k](Input& in) { in.KeyEvent(k, true); });
    Frames(w, frames);
    FrameWith(w, [k](Input& in) { in.KeyEvent(k, false); });
    Frames(w, 20);
}

TEST(ControlsHint, TellsWhatToPressUntilEachIsDoneAndThenNeverAgain) {
    TempDir dir;
    {
        // Declared before the world that uses it, so it is destroyed after it.
        PlayerOptions options(dir.dir / "options.store");
        GameWorld g;
        options.UseIn(g.world);
        ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
        // Without the spawner no new enemies come to disturb the moves below.
        g.world.Destroy(g.Find("EnemySpawner"));
        Frames(g.world, 2);
        EXPECT_EQ(Lines(g.world), (std::vector<std::string>{"Walk: the stick", "Jump: the Jump button", "Attack: the Attack button",
                                                             "Roll: walk, then stick down", "Crouch: stick down"}))
            << "a fresh start is the pointer's";
        FrameWith(g.world, [](Input& in) { in.KeyEvent(Key::Escape, true); });  // the keyboard now: the pause menu opens
        FrameWith(g.world, [](Input& in) { in.KeyEvent(Key::Escape, false); });
        Frames(g.world, 1);
        EXPECT_TRUE(Lines(g.world).empty()) << "the pause menu has the screen";
        PressKey(g.world, Key::Escape);
        Frames(g.world, 2);
        EXPECT_EQ(Lines(g.world), (std::vector<std::string>{"Walk  [Left] [Right]", "Jump  [Space]", "Attack  [J]", "Roll  [Shift]",
                                                             "Crouch  [Down]"}));
        // The line names the arrows, yet walking with D clears it too: what counts is the walking,
        // not the key.
        Hold(g.world, Key::D, 40);
        EXPECT_EQ(Lines(g.world), (std::vector<std::string>{"Jump  [Space]", "Attack  [J]", "Roll  [Shift]", "Crouch  [Down]"}));
        Hold(g.world, Key::Space, 10);
        // Time for the jump to end before the attack.
        Frames(g.world, 60);
        Hold(g.world, Key::J, 2);
        EXPECT_EQ(Lines(g.world), (std::vector<std::string>{"Roll  [Shift]", "Crouch  [Down]"}));
        Hold(g.world, Key::LeftShift, 2);
        Frames(g.world, 60);
        EXPECT_EQ(Lines(g.world), (std::vector<std::string>{"Crouch  [Down]"}));
        // The option is set only once the last line is done, so leaving halfway would bring the
        // hint back.
        EXPECT_EQ(options.Get("ControlsHint"), 0) << "not through yet";
        Hold(g.world, Key::Down, 20);
        EXPECT_TRUE(Lines(g.world).empty());
        EXPECT_EQ(options.Get("ControlsHint"), 1);
        // The longhouse and the trail have hints of their own.
        ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
        Frames(g.world, 2);
        EXPECT_EQ(Lines(g.world), (std::vector<std::string>{"Walk  [Left] [Right]", "Jump  [Space]", "Use  [E]"}));
    }
    // A second reading of the same file stands for starting the game again.
    PlayerOptions later(dir.dir / "options.store");
    GameWorld g;
    later.UseIn(g.world);
    ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
    Frames(g.world, 2);
    EXPECT_TRUE(Lines(g.world).empty()) << "a later start";
    // An empty list could also mean a hidden parent or no hint at all; this shows the hint is
    // there and switched off itself.
    EXPECT_FALSE(g.Find("Canvas")->FindChild("ControlsHint")->ActiveSelf());
}

}  // namespace
}  // namespace draug::test
