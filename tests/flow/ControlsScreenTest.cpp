// The Controls screen in the game's own scenes: the key or pad button pressed while a row
// waits becomes its binding, written and shown at once and kept after a restart; Escape, pad
// Back and a press elsewhere cancel, the tap that starts a wait does not; a taken key is
// swapped; Reset brings the defaults back; and a screen that goes away while it waits gives
// the keyboard back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FlowTest.h"
#include "log/Log.h"
#include "progression/MenuScript.h"
#include "ui/ControlsRowScript.h"
#include "ui/ControlsScreenScript.h"
#include "ui/PlayerOptions.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {
namespace fs = std::filesystem;

struct Controls {
    fs::path file;
    LogCapture log;
    std::unique_ptr<PlayerOptions> options;
    std::unique_ptr<GameWorld> g;

    explicit Controls(fs::path optionsFile, const char* scene = "Longhouse_2")
        : file(std::move(optionsFile)) {
        Start(scene);
    }
    // A new run: options read from the file, the scene loaded, the Controls screen opened
    // through the pause menu and the Settings panel.
    void Start(const char* scene = "Longhouse_2") {
        g.reset();
        options.reset();
        options = std::make_unique<PlayerOptions>(file);
        g = std::make_unique<GameWorld>();
        options->UseIn(g->world);
        options->AttachInput(&g->world.GetInput(), ActionMap::Defaults());
        ASSERT_TRUE(g->world.LoadSceneNow(scene));
        Frames(g->world, 2);
        for (const char* b : {"PauseButton", "SettingsButton", "ControlsButton"}) Press(b);
    }
    World& W() { return g->world; }
    Input& In() { return g->world.GetInput(); }
    void Press(const char* button) {
        FrameWith(W(), [&](Input& in) { in.PressUiButton(button); });
    }
    void Pad(PadButton b) {
        FrameWith(W(), [b](Input& in) { in.PadEvent(b, true); });
        FrameWith(W(), [b](Input& in) { in.PadEvent(b, false); });
    }
    std::string Text(const char* name) {
        Entity* e = g->Find(name);
        if (!e) return "<no " + std::string(name) + ">";
        if (auto* b = e->GetComponent<Button>()) return b->text;
        return e->GetComponent<Label>()->Text();
    }
    bool Shown(const char* name) {
        Entity* e = g->Find(name);
        return e && e->ActiveInHierarchy();
    }
    std::string Stored() {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(ControlsScreen, AKeyPressedWhileARowWaitsIsBoundSavedShownAndKeptAfterARestart) {
    TempDir tmp;
    Controls c(tmp.dir / "options.store");
    EXPECT_TRUE(c.Shown("ControlsPanel"));
    EXPECT_FALSE(c.Shown("SettingsPanel"));
    EXPECT_EQ(c.W().TimeScale(), 0) << "the game waits while keys are taken";
    EXPECT_EQ(c.Text("ControlsJumpKey"), "Space / W / Up");
    c.Press("ControlsJumpKey");
    EXPECT_EQ(c.Text("ControlsJumpKey"), "Press a key…");
    FrameWith(c.W(), [](Input& in) { in.KeyEvent(Key::K, true); });
    EXPECT_EQ(c.Text("ControlsJumpKey"), "K");
    EXPECT_EQ(c.Text("ControlsStatus"), "Jump: K");
    FrameWith(c.W(), [](Input& in) { in.KeyEvent(Key::K, false); });
    EXPECT_NE(c.Stored().find("Key.Jump=9\n"), std::string::npos) << c.Stored();
    FrameWith(c.W(), [](Input& in) { in.KeyEvent(Key::K, true); });
    EXPECT_TRUE(c.In().GetButtonDown("Jump"));

    // A pad button the same way, and an axis direction.
    c.Press("ControlsRollPad");
    EXPECT_EQ(c.Text("ControlsRollPad"), "Press a pad button…");
    c.Pad(PadButton::RightShoulder);
    EXPECT_EQ(c.Text("ControlsRollPad"), "RightShoulder");
    c.Press("ControlsWalkRightKey");
    PressKey(c.W(), Key::L);
    EXPECT_EQ(c.Text("ControlsWalkRightKey"), "L");

    c.Start();
    EXPECT_EQ(c.Text("ControlsJumpKey"), "K");
    EXPECT_EQ(c.Text("ControlsRollPad"), "RightShoulder");
    EXPECT_EQ(c.Text("ControlsWalkRightKey"), "L");
    FrameWith(c.W(), [](Input& in) { in.KeyEvent(Key::L, true); });
    // The screen is still open and holds the axes for its focus: the binding is read as it does.
    EXPECT_EQ(c.In().MenuAxisRaw("Horizontal"), 1);
    for (const LogLine& l : c.log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// What a press does while a row waits, when it is not the binding.
TEST(ControlsScreen, EscapePadBackTheOtherDeviceOrAPressElsewhereCancelAndReachNothing) {
    struct Case {
        const char* name;
        const char* row;  // the button that waits
        std::function<void(Controls&)> press;
    } cases[] = {
        {"Escape, waiting for a key", "ControlsAttackKey",
         [](Controls& c) { PressKey(c.W(), Key::Escape); }},
        {"pad Back, waiting for a pad button", "ControlsAttackPad",
         [](Controls& c) { c.Pad(PadButton::Back); }},
        {"a pad button, waiting for a key", "ControlsAttackKey",
         [](Controls& c) { c.Pad(PadButton::A); }},
        {"a key, waiting for a pad button", "ControlsAttackPad",
         [](Controls& c) { PressKey(c.W(), Key::Space); }},
        {"a tap beside the screen", "ControlsAttackKey",
         [](Controls& c) {
             FrameWith(c.W(), [](Input& in) {
                 in.PointerButton({20, 20}, true);
                 in.PointerButton({20, 20}, false);
             });
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir tmp;
        Controls c(tmp.dir / "options.store");
        std::string before = c.Text(k.row);
        std::string stored = c.Stored();
        auto* menu = c.W().FindScript<game::MenuScript>();
        bool menuOpen = menu->MenuOpen();
        c.Press(k.row);
        ASSERT_NE(c.Text(k.row), before);
        k.press(c);
        EXPECT_EQ(c.Text(k.row), before);
        EXPECT_EQ(c.Text("ControlsStatus"), "Nothing changed.");
        EXPECT_EQ(c.Stored(), stored);
        EXPECT_TRUE(c.Shown("ControlsPanel"));
        EXPECT_EQ(menu->MenuOpen(), menuOpen) << "Escape did not reach the pause menu";
        EXPECT_FALSE(c.In().Capturing());
    }
}

TEST(ControlsScreen, ATakenKeyIsSwappedSoConfirmAndPauseKeepOneAndResetBringsTheDefaultsBack) {
    TempDir tmp;
    Controls c(tmp.dir / "options.store");
    c.Press("ControlsAttackKey");
    PressKey(c.W(), Key::Enter);
    EXPECT_EQ(c.Text("ControlsAttackKey"), "Enter");
    EXPECT_EQ(c.Text("ControlsConfirmKey"), "J");
    EXPECT_EQ(c.Text("ControlsStatus"), "Attack: Enter (Confirm now J)");
    c.Press("ControlsJumpPad");
    c.Pad(PadButton::Start);
    EXPECT_EQ(c.Text("ControlsPausePad"), "A");
    FrameWith(c.W(), [](Input& in) { in.PadEvent(PadButton::A, true); });
    // Held, not "pressed": in the open screen the press is the menu's own (back).
    EXPECT_TRUE(c.In().GetButton("Escape")) << "Pause works on its new button";
    FrameWith(c.W(), [](Input& in) { in.PadEvent(PadButton::A, false); });
    // The window's own keys are refused; the row keeps waiting.
    c.Press("ControlsRollKey");
    PressKey(c.W(), Key::F11);
    EXPECT_EQ(c.Text("ControlsRollKey"), "Press a key…");
    PressKey(c.W(), Key::R);
    EXPECT_EQ(c.Text("ControlsRollKey"), "R");

    c.Press("ControlsResetButton");
    for (auto [row, text] : {std::pair{"ControlsAttackKey", "J"},
                             {"ControlsConfirmKey", "Enter"},
                             {"ControlsPausePad", "Start"},
                             {"ControlsJumpPad", "A"},
                             {"ControlsRollKey", "LeftShift"}})
        EXPECT_EQ(c.Text(row), text) << row;
    c.Start();
    EXPECT_EQ(c.Text("ControlsAttackKey"), "J") << "the reset was written";
}

// A quick tap on a row, down and up within one frame, by the mouse or a finger: the press
// that starts the row's wait is not also the press elsewhere that cancels it.
TEST(ControlsScreen, ATapWithinOneFrameStartsTheRowsWaitAndKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(Input&, Vec2)> tap;
    } cases[] = {
        {"the mouse", [](Input& in, Vec2 at) {
             in.PointerButton(at, true);
             in.PointerButton(at, false);
         }},
        {"a finger", [](Input& in, Vec2 at) {
             in.FingerDown(1, at);
             in.FingerUp(1, at);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir tmp;
        Controls c(tmp.dir / "options.store");
        const Rect r = c.g->Find("ControlsJumpKey")->GetComponent<Button>()->ScreenRect();
        const Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
        FrameWith(c.W(), [&](Input& in) { k.tap(in, middle); });
        EXPECT_EQ(c.Text("ControlsJumpKey"), "Press a key…");
        Frames(c.W(), 2);
        EXPECT_TRUE(c.In().Capturing()) << "still waiting a frame later";
        PressKey(c.W(), Key::K);
        EXPECT_EQ(c.Text("ControlsJumpKey"), "K");
    }
}

// A screen that goes while it waits (Back, another scene) gives the keyboard back: Escape
// reaches the pause menu again.
TEST(ControlsScreen, LeavingWhileARowWaitsGivesTheKeyboardBack) {
    TempDir tmp;
    Controls c(tmp.dir / "options.store", "SampleScene");
    c.Press("ControlsJumpKey");
    c.Press("ControlsBackButton");
    EXPECT_FALSE(c.Shown("ControlsPanel"));
    EXPECT_TRUE(c.Shown("SettingsPanel"));
    EXPECT_EQ(c.W().TimeScale(), 0) << "Settings, opened from the pause menu, keeps the battle paused";
    FrameWith(c.W(), [](Input& in) { in.KeyEvent(Key::Space, true); });
    EXPECT_TRUE(c.In().GetButtonDown("Jump"));
    FrameWith(c.W(), [](Input& in) { in.KeyEvent(Key::Space, false); });

    for (const char* b : {"CloseSettingsButton", "SettingsButton", "ControlsButton", "ControlsJumpKey"})
        c.Press(b);
    ASSERT_TRUE(c.In().Capturing());
    ASSERT_TRUE(c.W().LoadSceneNow("SampleScene"));
    Frames(c.W(), 2);
    PressKey(c.W(), Key::Escape);
    EXPECT_TRUE(c.W().FindScript<game::MenuScript>()->MenuOpen()) << "Escape opened the pause menu";
}

// Every scene with a Settings panel reaches the screen, and the screen has a row for every
// binding slot.
TEST(ControlsScreen, EverySceneWithSettingsHasTheScreenWithARowPerSlot) {
    for (const char* scene : {"Longhouse_2", "SampleScene", "WildTrail"}) {
        SCOPED_TRACE(scene);
        TempDir tmp;
        Controls c(tmp.dir / "options.store", scene);
        EXPECT_TRUE(c.Shown("ControlsPanel"));
        std::vector<std::string> slots;
        std::function<void(Entity*)> walk = [&](Entity* e) {
            if (auto* row = e->GetScript<game::ControlsRowScript>()) {
                slots.push_back(row->slot);
                const Action* a = c.options->Bindings().Find(row->slot);
                EXPECT_EQ(a != nullptr, row->padButton.Get() != nullptr)
                    << row->slot << ": a pad button on every button's row, none on an axis's";
            }
            for (Entity* child : e->Children()) walk(child);
        };
        walk(c.g->Find("ControlsPanel"));
        EXPECT_EQ(slots, c.options->Bindings().KeySlots());
        for (const LogLine& l : c.log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
}

}  // namespace
}  // namespace draug::test
