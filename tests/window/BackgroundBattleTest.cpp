// A running battle sent to the background and ended by the system, as a phone does it: the
// SDL backend on the dummy drivers, the real content, and a store that cannot be written for
// a while, so that the coins picked up meanwhile are owed to the disk.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "app/App.h"
#include "audio/LateAudioDevice.h"
#include "core/World.h"
#include "content/Content.h"
#include "log/Log.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "progression/MenuScript.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlBackend.h"
#include "store/SettingsStore.h"
#include "ui/PlayerOptions.h"
#include "TestFolder.h"

namespace draug {
namespace {

namespace fs = std::filesystem;

class BackgroundBattle : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = testing::FreshTestFolder("background-battle");
        folder_.path = dir_;
        fs::create_directories(data());
        store_ = std::make_unique<SettingsStore>(data() / "profile.store");
        options_ = std::make_unique<PlayerOptions>(data() / "options.store");
        options_->UseIn(world_);
        world_.SetContent(&content_);
        world_.SetStore(store_.get());
        AppOptions app;
        app.assetsDir = DRAUG_GAME_ASSETS_DIR;
        std::string error;
        ASSERT_TRUE(backend_.Init(world_, app, error)) << error;
        world_.SetAudio(backend_.Audio());
        systems_ = MakeSystems(world_);
        for (auto& s : systems_) world_.AddSystem(s.get());
        ASSERT_TRUE(world_.LoadSceneNow("SampleScene"));
    }
    void TearDown() override {
        for (auto& s : systems_) world_.RemoveSystem(s.get());
    }
    fs::path data() const { return dir_ / "data"; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_.GetInput().BeginFrame();
            ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
            world_.Frame(1.0f / 60.0f);
            backend_.EndFrame(world_);
        }
    }
    void Send(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // While a file stands where the data folder was, every write of a store fails.
    void BlockWrites() {
        fs::rename(data(), dir_ / "away");
        std::ofstream(data()) << "not a folder";
    }
    void UnblockWrites() {
        fs::remove(data());
        fs::rename(dir_ / "away", data());
    }
    int32_t MoneyOnDisk() const { return SettingsStore(data() / "profile.store").Get("MoneyAmount", -1); }

    // Declared first, so the folder goes after everything that may still write into it.
    struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    } folder_;
    fs::path dir_;
    ContentLibrary content_{DRAUG_GAME_CONTENT_DIR};
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<PlayerOptions> options_;
    SdlBackend backend_;  // outlives the world, as in the game
    World world_;
    std::vector<std::unique_ptr<System>> systems_;
};

TEST_F(BackgroundBattle, BackgroundPausesTheBattleAndSavesWhatIsOwed) {
    Frames(60);
    auto* profile = world_.FindScript<game::GameManagerScript>();
    auto* menu = world_.FindScript<game::MenuScript>();
    // The sound output opens on a thread after the first picture; the frames go on meanwhile.
    auto* late = dynamic_cast<LateAudioDevice*>(backend_.Audio());
    for (int i = 0; i < 5000 && late && !late->IsOpen(); ++i) {
        Frames(1);
        SDL_Delay(1);
    }
    auto* audio = late ? dynamic_cast<SdlAudioDevice*>(late->Real()) : nullptr;
    ASSERT_TRUE(profile && menu && audio);
    ASSERT_FALSE(menu->menuPanel->ActiveInHierarchy());
    ASSERT_EQ(world_.TimeScale(), 1);
    const int32_t before = profile->currentMoney;

    {
        LogCapture log;  // the failed writes are reported; that is not what is checked here
        BlockWrites();
        profile->AddMoney(7);  // a coin picked up while the disk refused
        options_->Set("MusicVolume", 30, /*save=*/false);  // a slider still held
        UnblockWrites();
    }
    ASSERT_TRUE(store_->Unsaved());
    ASSERT_NE(MoneyOnDisk(), before + 7);

    Send(SDL_APP_WILLENTERBACKGROUND);
    Send(SDL_APP_DIDENTERBACKGROUND);
    ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
    EXPECT_TRUE(menu->menuPanel->ActiveInHierarchy()) << "the pause menu opens";
    EXPECT_EQ(world_.TimeScale(), 0);
    EXPECT_TRUE(audio->Paused());
    EXPECT_TRUE(backend_.Suspended());
    EXPECT_EQ(MoneyOnDisk(), before + 7);
    EXPECT_EQ(SettingsStore(data() / "options.store").Get("MusicVolume"), 30);
    EXPECT_FALSE(store_->Unsaved());

    // Back in front: the sound and the picture return, the battle waits in its pause menu.
    Send(SDL_APP_WILLENTERFOREGROUND);
    Send(SDL_APP_DIDENTERFOREGROUND);
    Frames(30);
    EXPECT_FALSE(backend_.Suspended());
    EXPECT_FALSE(audio->Paused());
    EXPECT_TRUE(menu->menuPanel->ActiveInHierarchy());
    EXPECT_EQ(world_.TimeScale(), 0);

    // Ended by the system: what is owed is written too.
    {
        LogCapture log;
        BlockWrites();
        profile->AddMoney(5);
        UnblockWrites();
    }
    Send(SDL_APP_TERMINATING);
    ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
    EXPECT_EQ(MoneyOnDisk(), before + 12);
    EXPECT_TRUE(audio->Paused());
}

TEST_F(BackgroundBattle, TheGameOverScreenStaysAsItIs) {
    Frames(30);
    auto* menu = world_.FindScript<game::MenuScript>();
    auto* level = world_.FindScript<game::LevelManagerScript>();
    ASSERT_TRUE(menu && level && level->gameOverScreen);
    level->gameOverScreen->SetActive(true);
    Send(SDL_APP_WILLENTERBACKGROUND);
    ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
    EXPECT_FALSE(menu->menuPanel->ActiveInHierarchy());
    EXPECT_TRUE(level->gameOverScreen->ActiveInHierarchy());
}

// The desktop's ways of leaving the game: each opens the pause menu, and coming back (the
// focus regained, the window restored, the pad plugged in again) resumes nothing.
TEST_F(BackgroundBattle, FocusLossMinimisingAndAPadPulledOutOpenThePauseMenu) {
    Frames(10);
    auto* menu = world_.FindScript<game::MenuScript>();
    ASSERT_TRUE(menu);
    const Uint32 window = SDL_GetWindowID(backend_.Window());
    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    auto padEvent = [](Uint32 type, SDL_JoystickID id) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERDEVICEREMOVED || type == SDL_CONTROLLERDEVICEADDED) {
            e.cdevice.which = id;
        } else {
            e.cbutton.which = id;
            e.cbutton.button = SDL_CONTROLLER_BUTTON_X;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    struct Case {
        const char* name;
        std::function<void()> leave, back;
    } cases[] = {
        {"focus lost", [&] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, [&] { windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"minimised", [&] { windowEvent(SDL_WINDOWEVENT_MINIMIZED); }, [&] { windowEvent(SDL_WINDOWEVENT_RESTORED); }},
        {"pad pulled out",
         [&] {
             padEvent(SDL_CONTROLLERBUTTONDOWN, 42);  // the pad in use: an attack
             padEvent(SDL_CONTROLLERBUTTONUP, 42);
             padEvent(SDL_CONTROLLERDEVICEREMOVED, 42);
         },
         [&] { padEvent(SDL_CONTROLLERDEVICEADDED, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->Resume();
        Frames(5);
        ASSERT_FALSE(menu->menuPanel->ActiveInHierarchy());
        ASSERT_EQ(world_.TimeScale(), 1);
        c.leave();
        ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
        EXPECT_TRUE(menu->menuPanel->ActiveInHierarchy());
        EXPECT_EQ(world_.TimeScale(), 0);
        c.back();
        Frames(30);
        EXPECT_FALSE(backend_.Suspended());
        EXPECT_TRUE(menu->menuPanel->ActiveInHierarchy()) << "coming back resumes nothing";
        EXPECT_EQ(world_.TimeScale(), 0);
    }
    // Over an open panel (the settings) nothing else opens.
    menu->ShowSettingsPanel();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
    EXPECT_FALSE(menu->menuPanel->ActiveInHierarchy());
    EXPECT_TRUE(menu->settingsPanel->ActiveInHierarchy());
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);

    // The start menu has no pause menu: nothing happens, and nothing goes wrong.
    LogCapture log;
    ASSERT_TRUE(world_.LoadSceneNow("StartMenu"));
    Frames(2);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(backend_.PumpEvents(world_, nullptr));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    EXPECT_EQ(world_.ActiveSceneName(), "StartMenu");
    for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace draug
