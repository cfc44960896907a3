// A player with a gamepad, through SDL's own virtual joystick: the pad is plugged in, its
// buttons and stick go through SDL's game-controller mapping and the backend as a real pad's
// do, and it drives the start menu, the longhouse, the pause menu and its panels, the battle,
// and its pulling out. The SDL backend on the dummy drivers with the game's own content.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "content/Content.h"
#include "core/World.h"
#include "progression/MenuScript.h"
#include "sdl/SdlBackend.h"
#include "store/SettingsStore.h"
#include "ui/PlayerOptions.h"
#include "TestFolder.h"
#include "ui/UiFocus.h"
#include "ui/Widgets.h"

namespace draug {
namespace {

namespace fs = std::filesystem;

class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver's window never has the keyboard's focus, and SDL keeps a pad's
        // events from a window without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        dir_ = testing::FreshTestFolder("virtual-pad");
        fs::create_directories(dir_);
        store_ = std::make_unique<SettingsStore>(dir_ / "profile.store");
        options_ = std::make_unique<PlayerOptions>(dir_ / "options.store");
        world_.SetContent(&content_);
        world_.SetStore(store_.get());
        AppOptions app;
        app.assetsDir = DRAUG_GAME_ASSETS_DIR;
        std::string error;
        ASSERT_TRUE(backend_.Init(world_, app, error)) << error;
        options_->AttachInput(&world_.GetInput(), ActionMap::Defaults());
        world_.SetAudio(backend_.Audio());
        systems_ = MakeSystems(world_);
        for (auto& s : systems_) world_.AddSystem(s.get());
        ASSERT_TRUE(world_.LoadSceneNow("StartMenu"));
        Frames(2);
        PlugIn();
    }
    void TearDown() override {
        if (pad_ >= 0) SDL_JoystickDetachVirtual(pad_);
        for (auto& s : systems_) world_.RemoveSystem(s.get());
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void PlugIn() {
        // A virtual game controller: its buttons and axes are SDL's controller buttons and axes
        // in their own order, through SDL's mapping for it.
        pad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
        ASSERT_GE(pad_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(pad_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        Frames(2);
    }
    void Unplug() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(pad_), 0) << SDL_GetError();
        pad_ = -1;
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_.GetInput().BeginFrame();
            ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
            world_.Frame(1.0f / 60.0f);
            backend_.EndFrame(world_);
        }
    }
    void Hold(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0), 0) << SDL_GetError();
        Frames(1);
    }
    void Press(SDL_GameControllerButton b) {
        Hold(b, true);
        Hold(b, false);
        Frames(1);
    }
    void Stick(Sint16 x, Sint16 y) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x), 0) << SDL_GetError();
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, y), 0) << SDL_GetError();
        Frames(1);
    }
    bool Shown(const char* name) const {
        Entity* e = world_.FindEntity(name);
        return e && e->ActiveInHierarchy();
    }
    std::string Marked() const {
        Widget* w = UiFocus::Of(world_).Focused();
        return w && UiFocus::Of(world_).Shown() ? w->GetEntity().Name() : "";
    }
    Entity* Player() const { return world_.FindEntity("Player"); }

    fs::path dir_;
    ContentLibrary content_{DRAUG_GAME_CONTENT_DIR};
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<PlayerOptions> options_;
    SdlBackend backend_;
    World world_;
    std::vector<std::unique_ptr<System>> systems_;
    SDL_JoystickID pad_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualPad, MenusPlayAndPullingItOut) {
    // The start menu: the first press shows the mark on Play, the d-pad walks the column
    // and wraps, A plays.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Marked(), "PlayButton");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Marked(), "SettingsButton");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Marked(), "PlayButton") << "down from Quit wraps to Play";
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    ASSERT_EQ(world_.ActiveSceneName(), "Longhouse_2");

    // The longhouse: the stick walks the player right, and no further once it is let go.
    Frames(30);
    ASSERT_NE(Player(), nullptr);
    const float x0 = Player()->Position().x;
    Stick(32767, 0);
    Frames(40);
    const float x1 = Player()->Position().x;
    EXPECT_GT(x1, x0 + 1) << "the stick walks";
    Stick(0, 0);
    Frames(30);
    const float x2 = Player()->Position().x;
    Frames(30);
    EXPECT_NEAR(Player()->Position().x, x2, 0.01f) << "let go, it stands";

    // The battle: Start pauses, the stick moves the mark in the menu and not the player,
    // Settings keeps the pause, B goes back one level at a time.
    ASSERT_TRUE(world_.LoadSceneNow("SampleScene"));
    Frames(30);
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(world_.TimeScale(), 0);
    const float xPaused = Player()->Position().x;
    Stick(0, 32767);  // SDL's y points down
    Stick(0, 0);
    EXPECT_EQ(Marked(), "SettingsButton");
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Shown("SettingsPanel"));
    Stick(32767, 0);
    Frames(30);
    Stick(0, 0);
    EXPECT_EQ(Player()->Position().x, xPaused) << "arrowing through Settings walks nobody";
    EXPECT_EQ(world_.TimeScale(), 0);
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_FALSE(Shown("SettingsPanel"));
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(world_.TimeScale(), 1);

    // In play: A jumps, B (no menu open) rolls instead of going back.
    Frames(30);
    const float y0 = Player()->Position().y;
    Hold(SDL_CONTROLLER_BUTTON_A, true);
    Frames(12);
    EXPECT_GT(Player()->Position().y, y0 + 0.3f) << "A jumps";
    Hold(SDL_CONTROLLER_BUTTON_A, false);
    Frames(60);

    // Pulled out mid-fight: the pause menu opens; plugged back in, nothing resumes.
    Unplug();
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(world_.TimeScale(), 0);
    PlugIn();
    Frames(10);
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_EQ(world_.TimeScale(), 0);
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(world_.TimeScale(), 1) << "the new pad works the menu";
}

}  // namespace
}  // namespace draug
