// The SDL backend as the game runs it, on the dummy video and audio drivers.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/App.h"
#include "core/World.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "render/Canvas.h"
#include "sdl/RenderSystem.h"
#include "audio/LateAudioDevice.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlBackend.h"
#include "ui/Widgets.h"

namespace draug {
namespace {

// Runs the SDL backend on SDL's dummy drivers and checks how it suspends, shapes its picture and
// saves a screenshot. The fixture names the drivers before SDL starts, since SDL reads those
// variables when a subsystem opens, and a test fills in the options before Init receives them.
// Tests then push events into SDL's queue, let PumpEvents take them in, and read the outcome from
// the backend, the audio device, the world or the saved image. A false result from PumpEvents
// means that the game is to end.
class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options.assetsDir = DRAUG_GAME_ASSETS_DIR;
    }
    // Kept apart from SetUp so that a test can still change the options first.
    void Start() {
        std::string error;
        ASSERT_TRUE(backend.Init(world, options, error)) << error;
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and a
    // negative value is an error.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Needs Start first: the event carries the id of the backend's own window.
    SDL_Event WindowEv(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(backend.Window());
        return e;
    }
    World world;
    AppOptions options;
    SdlBackend backend;
};

TEST_F(BackendFixture, InTheBackgroundTheGameStandsStillAndIsSilentUntilItIsBack) {
    Start();
    auto* late = dynamic_cast<LateAudioDevice*>(backend.Audio());
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->IsOpen()) << "the sound output opens after the first picture, not before";
    backend.EndFrame(world);
    // A thread opens it; the frames go on meanwhile.
    for (int i = 0; i < 5000 && !late->IsOpen(); ++i) {
        ASSERT_TRUE(backend.PumpEvents(world, nullptr));
        // With at least 1 ms a round, the wait gives up after 5000 rounds, roughly five seconds,
        // and the check below then fails.
        SDL_Delay(1);
    }
    auto* audio = dynamic_cast<SdlAudioDevice*>(late->Real());
    ASSERT_NE(audio, nullptr) << "the dummy audio driver opens";
    // The steps come in pairs, leaving and then coming back, so each pair begins with the game
    // running.
    struct Step {
        Uint32 type;  // SDL_WINDOWEVENT with `window`, or an app event
        SDL_WindowEventID window;
        bool suspended;
    } steps[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_APP_WILLENTERBACKGROUND, SDL_WINDOWEVENT_NONE, true},
        {SDL_APP_DIDENTERFOREGROUND, SDL_WINDOWEVENT_NONE, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "event " << s.type << "/" << static_cast<int>(s.window));
        SDL_Event e{};
        if (s.type == SDL_WINDOWEVENT) e = WindowEv(s.window);
        else e.type = s.type;
        Push(e);
        ASSERT_TRUE(backend.PumpEvents(world, nullptr));
        EXPECT_EQ(backend.Suspended(), s.suspended);
        EXPECT_EQ(audio->Paused(), s.suspended);
    }
    // The drawing system runs after every other system, whatever was added after it.
    struct Other : System {} other;
    // Added after Init, so it stands behind the drawing system until the next PumpEvents puts that
    // one last again.
    world.AddSystem(&other);
    ASSERT_TRUE(backend.PumpEvents(world, nullptr));
    EXPECT_EQ(world.Systems().back(), backend.Render());

    Push(WindowEv(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(backend.PumpEvents(world, nullptr)) << "closing the window ends the game";
    // The system lives on this test's stack while the world is a fixture member, so it must be
    // taken out before the test returns.
    world.RemoveSystem(&other);
}

// The picture is 720 high and as wide as the window's shape, from 4:3 to 21:9; widgets
// anchor to its real edges, less the safe-area inset on screens wider than 16:9.
TEST_F(BackendFixture, ThePictureFillsScreensFrom4To3To21To9) {
    // The width is 720 * w / h, held between 960 (4:3) and 1680 (21:9). 2400x1080 gives 1600;
    // 3000x1000 would give 2160 and is cut to 1680; 800x800 would give 720 and is raised to 960.
    // The inset counts only above 1280, the 16:9 width.
    struct Case {
        int w, h;
        float logicalW;
        float inset;
    } cases[] = {
        {2400, 1080, 1600, 48}, {1280, 720, 1280, 0}, {1024, 768, 960, 0}, {2560, 1080, 1680, 48}, {3000, 1000, 1680, 48},
        {800, 800, 960, 0},  // beyond 4:3: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        SdlBackend b;
        World w;
        w.SetSafeAreaInset({48, 0});
        options.width = c.w;
        options.height = c.h;
        std::string error;
        ASSERT_TRUE(b.Init(w, options, error)) << error;
        EXPECT_EQ(w.ScreenSize(), (Vec2{c.logicalW, 720}));
        Entity* e = w.CreateEntity("Attack");
        auto* button = e->AddComponent<Panel>();
        // Anchor and pivot both at {1, 1} with no offset pin the panel's bottom-right corner to
        // that of the usable area: for 2400x1080 its right edge is 1600 - 48 = 1552.
        button->rect.anchor = {1, 1};
        button->rect.pivot = {1, 1};
        button->rect.offset = {0, 0};
        button->rect.size = {100, 100};
        Rect r = button->ScreenRect();
        EXPECT_FLOAT_EQ(r.x + r.w, c.logicalW - c.inset) << "at the right edge";
        EXPECT_FLOAT_EQ(r.y + r.h, 720);
    }
}

TEST_F(BackendFixture, AScreenshotIsTheLetterboxedPictureAtItsLogicalSizeThenTheGameEnds) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("draug_window_shot_" + std::to_string(::getpid()) + ".png");
    options.width = 1000;
    options.height = 1000;  // bars above and below the picture
    options.screenshot = file.string();
    // At 0 the first finished frame is already the one saved, so a single frame is enough here.
    options.screenshotAt = 0;
    Start();
    Camera* cam = world.CreateEntity("Main Camera")->AddComponent<Camera>();
    cam->background = {1, 0, 0, 1};
    struct GreenCorner : System {
        // In a picture 960 wide this covers two thirds of the width and half of the height, so
        // (800, 2) stays red.
        void DrawOverlay(World&, Canvas& c) override { c.FillRect({0, 0, 640, 360}, {0, 1, 0, 1}); }
    } corner;
    world.AddSystem(&corner);
    ASSERT_TRUE(backend.PumpEvents(world, nullptr));
    world.GetInput().BeginFrame();
    world.Frame(0.016f);
    backend.EndFrame(world);
    EXPECT_FALSE(backend.PumpEvents(world, nullptr));
    world.RemoveSystem(&corner);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A fixed 32-bit format lets the pixels be read as Uint32, whatever layout the PNG loaded
    // with.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 960);  // a square window: the narrowest picture, 4:3
    EXPECT_EQ(shot->h, 720);
    auto colour = [&](int x, int y) {
        Uint8 r, g, b;
        // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long, not
        // necessarily the width.
        SDL_GetRGB(static_cast<Uint32*>(shot->pixels)[y * (shot->pitch / 4) + x], shot->format, &r, &g, &b);
        // Packs the channels into bits, red 4, green 2, blue 1: pure green reads 2, pure red 4,
        // and a black bar would read 0.
        return (r > 128 ? 4 : 0) | (g > 128 ? 2 : 0) | (b > 128 ? 1 : 0);
    };
    // Green top-left quarter, red elsewhere, and no black bar anywhere (corners included).
    EXPECT_EQ(colour(320, 180), 2);
    EXPECT_EQ(colour(2, 2), 2);
    EXPECT_EQ(colour(800, 540), 4);
    EXPECT_EQ(colour(957, 717), 4);
    EXPECT_EQ(colour(800, 2), 4);
    EXPECT_EQ(colour(2, 717), 4);
    SDL_FreeSurface(shot);
    fs::remove(file);
}

}  // namespace
}  // namespace draug
