// The player's bindings: a rebound key drives the player, the change outlives a restart, and
// a damaged or strange options file leaves the game playable on its default keys.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "PlayerWorld.h"
#include "ui/PlayerOptions.h"

namespace draug::game::test {
namespace {
namespace fs = std::filesystem;

// A folder for one test, deleted with the object. The process id keeps test processes running side
// by side apart, and the counter separates folders within one process. Declare it before the
// options that use its file, so that it is destroyed after them.
struct TempDir {
    fs::path dir;
    TempDir() {
        static int counter = 0;
        dir = fs::temp_directory_path() / ("draug-bindings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
};

// Taps the key on the settled player; whether it took off.
bool Jumps(PlayerWorld& p, Key key) {
    // Settling first puts the player at rest, so the speed read after the press comes from this
    // tap and not from an earlier jump. The key is released before returning, which lets the next
    // call send a fresh press.
    p.Settle();
    p.Frame([key](Input& in) { in.KeyEvent(key, true); });
    bool up = p.Velocity().y > 5;
    p.Frame([key](Input& in) { in.KeyEvent(key, false); });
    return up;
}

TEST(Bindings, JumpReboundToKJumpsOnKAloneAndStaysSoAfterARestart) {
    TempDir tmp;
    fs::path file = tmp.dir / "options.store";
    {
        // The block ends the first session: its options and world are destroyed before the next
        // block reads the file, so the binding can pass between them only through the disk.
        PlayerWorld p;
        PlayerOptions options(file);
        options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
        EXPECT_TRUE(Jumps(p, Key::Space));
        // K does nothing before the rebind, so the jump on K further down is owed to the binding.
        EXPECT_FALSE(Jumps(p, Key::K));
        ASSERT_TRUE(options.BindKey("Jump", Key::K));
        EXPECT_TRUE(Jumps(p, Key::K));
        EXPECT_FALSE(Jumps(p, Key::Space));
        EXPECT_FALSE(Jumps(p, Key::W)) << "the binding replaces every default key of the action";
        EXPECT_EQ(options.Bindings().KeysText("Jump"), "K");
    }
    {
        PlayerWorld p;  // a restart: a new world and options read from the file
        PlayerOptions options(file);
        options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
        EXPECT_TRUE(Jumps(p, Key::K));
        EXPECT_FALSE(Jumps(p, Key::Space));
        // Reset: the defaults again, and written.
        ASSERT_TRUE(options.ResetBindings());
        EXPECT_TRUE(Jumps(p, Key::Space));
        EXPECT_FALSE(Jumps(p, Key::K));
    }
    // A third start shows that the reset reached the file; the checks just before it would also
    // pass on a reset kept in memory.
    PlayerWorld p;
    PlayerOptions options(file);
    options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
    EXPECT_TRUE(Jumps(p, Key::Space));
}

// How far the settled player walks in half a second holding the key.
float Walked(PlayerWorld& p, Key key) {
    // Returns a signed distance, positive to the right, so a walk left gives a negative number. It
    // covers the press frame, 25 more frames and the release frame, and settling first keeps
    // leftover motion out of it.
    p.Settle();
    float x = p.player->Position().x;
    p.Frame([key](Input& in) { in.KeyEvent(key, true); });
    p.Frames(25);
    p.Frame([key](Input& in) { in.KeyEvent(key, false); });
    return p.player->Position().x - x;
}

TEST(Bindings, WalkRightReboundToLWalksOnLAndStaysSoAfterARestart) {
    TempDir tmp;
    fs::path file = tmp.dir / "options.store";
    {
        PlayerWorld p;
        PlayerOptions options(file);
        options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
        // The "+" picks one direction of the axis. The plain axis name is refused by `BindKey`, as
        // the pad test below shows.
        ASSERT_TRUE(options.BindKey("Horizontal+", Key::L));
        EXPECT_GT(Walked(p, Key::L), 1.0f);
        EXPECT_NEAR(Walked(p, Key::D), 0.0f, 0.05f) << "D walks no more";
        EXPECT_NEAR(Walked(p, Key::Right), 0.0f, 0.05f) << "the binding replaces every key of the direction";
    }
    PlayerWorld p;
    PlayerOptions options(file);
    options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
    // The new session gets the default map again from `AttachInput`, so walking on L shows that
    // the saved binding is applied over it.
    EXPECT_GT(Walked(p, Key::L), 1.0f);
    EXPECT_LT(Walked(p, Key::A), -1.0f) << "the other direction keeps its keys";
}

TEST(Bindings, APadButtonReboundFeedsTheActionAndTheOldOneNothing) {
    PlayerWorld p;
    PlayerOptions options("");
    options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
    Input& in = p.w.GetInput();
    ASSERT_TRUE(options.BindPad("Fire3", PadButton::RightShoulder));
    // Input is fed by hand here, without running a world frame, so both pad buttons go down within
    // the same input frame.
    in.BeginFrame();
    in.PadEvent(PadButton::RightShoulder, true);
    in.PadEvent(PadButton::B, true);
    EXPECT_TRUE(in.GetButtonDown("Fire3"));
    // The press check above would also pass if B still fed the action. Letting go of the shoulder
    // button while B stays down tells the two apart.
    in.PadEvent(PadButton::RightShoulder, false);
    EXPECT_FALSE(in.GetButton("Fire3")) << "B no longer holds it";
    EXPECT_FALSE(options.BindKey("Horizontal", Key::K)) << "an axis is not a button";
    EXPECT_FALSE(options.BindKey("NoSuchAction", Key::K));
}

TEST(Bindings, ADamagedOrStrangeOptionsFileFallsBackToTheDefaultsWithAWarning) {
    struct Case {
        const char* name;
        const char* file;      // the options file's text
        const char* warning;   // what the log says
        int musicVolume;       // what is still read of the rest
    } cases[] = {
        {"unreadable lines", "# draugheim store 1\nKey.Jump=##\n\x01\x02garbage\nMusicVolume=30\n", "is damaged", 30},
        {"no such key", "# draugheim store 1\nKey.Jump=9999\nMusicVolume=40\n", "binding Key.Jump = 9999 names no key", 40},
        {"one past the last key", "# draugheim store 1\nKey.Jump=51\nMusicVolume=45\n", "binding Key.Jump = 51 names no key", 45},
        {"no such pad button", "# draugheim store 1\nPad.Jump=-7\nMusicVolume=50\n", "binding Pad.Jump = -7 names no pad button", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        fs::path file = tmp.dir / "options.store";
        std::ofstream(file, std::ios::binary) << c.file;
        PlayerWorld p;
        PlayerOptions options(file);
        options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
        EXPECT_TRUE(p.log.Contains(c.warning));
        EXPECT_TRUE(Jumps(p, Key::Space)) << "the default key still jumps";
        EXPECT_EQ(p.w.GetInput().Actions().ButtonsOfPad(PadButton::A), ActionMap::Defaults().ButtonsOfPad(PadButton::A));
        EXPECT_EQ(options.MusicVolume(), c.musicVolume);
    }
}

// What the file says is what the next start plays with: the last key of the table (51 keys,
// Backspace the last) is a key like any other, and a slot whose list got shorter keeps only
// what it has now, not the end of what it had before.
TEST(Bindings, TheStoredListIsReadBackAsItWasLastWritten) {
    TempDir tmp;
    fs::path file = tmp.dir / "options.store";
    // Jump on K and L, say after a swap gave it two keys.
    std::ofstream(file, std::ios::binary) << "# draugheim store 1\nKey.Jump=9\nKey.Jump.2=23\nKey.Jump.3=-1\nKey.Attack=50\n";
    {
        PlayerWorld p;
        PlayerOptions options(file);
        options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
        EXPECT_EQ(options.Bindings().KeysText("Attack"), "Backspace");
        EXPECT_FALSE(p.log.Contains("names no key"));
        EXPECT_TRUE(Jumps(p, Key::L));
        ASSERT_TRUE(options.BindKey("Jump", Key::M));
    }
    PlayerWorld p;
    PlayerOptions options(file);
    options.AttachInput(&p.w.GetInput(), ActionMap::Defaults());
    EXPECT_EQ(options.Bindings().KeysText("Jump"), "M");
    EXPECT_TRUE(Jumps(p, Key::M));
    EXPECT_FALSE(Jumps(p, Key::L)) << "a dropped key came back";
    EXPECT_FALSE(Jumps(p, Key::K));
}

}  // namespace
}  // namespace draug::game::test
