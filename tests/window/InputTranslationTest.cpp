// SDL events into Input: real events pushed through SDL's queue on a letterboxed window of the
// dummy video driver, so touches go through the same renderer mapping as on a phone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/InputScript.h"
#include "core/World.h"
#include "input/Input.h"
#include "sdl/SdlInput.h"

namespace draug {
namespace {

// Feeds hand-made SDL events through SDL's queue and an SdlInputTranslator into an Input, then
// checks keys, buttons, axes, fingers and taps. A test calls Input::BeginFrame to drop the last
// frame's edges, Push to queue events and Pump to translate them; the state is read only after
// that. The window and its renderer matter because SDL itself converts pointer positions into the
// logical picture on the way. Later tests also hand Pump an InputRecorder and replay its output
// through InputScript into a second Input, which must end up in the same state.
class SdlWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Otherwise SDL may make mouse events out of touches and touches out of the mouse, and one
        // pointer would arrive twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Open(1280, 720);
    }
    // The renderer and the window have to go before the video subsystem that they belong to.
    void TearDown() override {
        Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
    // Replaces the window, so a test can ask for another shape halfway through. `in` and
    // `translator` are kept, and with them whatever is still held.
    void Open(int w, int h) {
        Close();
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // SDL scales the picture evenly and centres it. In a 1000x1000 window the scale is
        // min(1000/1280, 1000/720) = 0.78125, the picture is 562.5 high, and a bar of 218.75 is
        // left above and below.
        SDL_RenderSetLogicalSize(renderer, 1280, 720);
        SDL_PumpEvents();
        // Pumping first brings the pending window events into the queue, where the flush can reach
        // them; a test then sees only what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    }
    // Clearing the pointers makes a second call harmless, which Open relies on the first time and
    // after every TearDown order of calls.
    void Close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
    // Everything queued, through the translator; returns the last window request.
    WindowRequest Pump(InputRecorder* rec = nullptr) {
        // A later event without a request does not wipe out an earlier one, so the order of plain
        // input around a shortcut does not matter.
        WindowRequest last = WindowRequest::None;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (WindowRequest r = translator.Translate(e, in, rec); r != WindowRequest::None) last = r;
        return last;
    }
    // Takes the event by value: the window id, and the coordinates that SDL rewrites while it is
    // pushed, stay out of the caller's copy. The mouse test relies on this when it pushes `move`
    // twice.
    void Push(SDL_Event e) {
        // Real events carry their window: SDL's renderer maps only those into the picture.
        if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION)
            e.tfinger.windowID = SDL_GetWindowID(window);
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = SDL_GetWindowID(window);
        if (e.type == SDL_MOUSEMOTION) e.motion.windowID = SDL_GetWindowID(window);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // `mod` is the modifier state carried by the event itself; no separate Alt key event is needed
    // for Alt+Enter.
    static SDL_Event KeyEv(SDL_Scancode sc, bool down, bool repeat = false, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        return e;
    }
    // `pad` is the instance id that tells controllers apart. No device has to be opened for it, so
    // tests can pick any number.
    static SDL_Event PadEv(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    // `value` runs from -32768 to 32767, and on the stick's y axis positive is down.
    static SDL_Event AxisEv(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        return e;
    }
    // x and y are fractions of the window, 0 to 1, not pixels.
    static SDL_Event FingerEv(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // x and y are window pixels. `which` names the mouse: 0 stands for an ordinary one,
    // SDL_TOUCH_MOUSEID for a touch that SDL reports as a mouse.
    static SDL_Event MouseButtonEv(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Input in;
    SdlInputTranslator translator;
};

// A touch is normalized to the window; the game wants logical pixels of the 1280x720 picture,
// which sits letterboxed inside the window.
TEST_F(SdlWindowFixture, TouchLandsOnTheLogicalPictureThroughTheLetterbox) {
    // For the third row the touch is at y = 250 in the window, and (250 - 218.75) / 0.78125 = 40.
    // In the fourth x is 500 - 360 = 140. In the last two the result falls outside the picture, at
    // 100 - 218.75 and at 1900 - 360 = 1540, and is held to its edge.
    struct Case {
        int w, h;        // window
        float nx, ny;    // touch, normalized to the window
        Vec2 expected;   // logical pixels
    } cases[] = {
        {1280, 720, 0.25f, 0.5f, {320, 360}},      // no bars
        {640, 360, 0.75f, 0.75f, {960, 540}},      // same shape, half the size
        {1000, 1000, 0.5f, 0.25f, {640, 40}},      // bars above and below: scale 0.78125, 218.75 px bar
        {2000, 720, 0.25f, 0.5f, {140, 360}},      // bars left and right: 360 px bar
        {1000, 1000, 0.5f, 0.1f, {640, 0}},        // on the upper bar: the picture's edge
        {2000, 720, 0.95f, 0.5f, {1280, 360}},     // on the right bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " touch " << c.nx << "," << c.ny);
        Open(c.w, c.h);
        in.BeginFrame();
        Push(FingerEv(SDL_FINGERDOWN, 7, c.nx, c.ny));
        Pump();
        ASSERT_EQ(in.Fingers().size(), 1u);
        EXPECT_EQ(in.Fingers()[0].id, 7);
        EXPECT_NEAR(in.Fingers()[0].position.x, c.expected.x, 1.0f);
        EXPECT_NEAR(in.Fingers()[0].position.y, c.expected.y, 1.0f);
        ASSERT_EQ(in.PendingTaps().size(), 1u);  // a finger going down is a press for the colliders
        EXPECT_NEAR(in.PendingTaps()[0].y, c.expected.y, 1.0f);

        // The new frame empties the taps, so the check below shows that lifting a finger adds
        // none. The lifted finger moves to the released list for this frame.
        in.BeginFrame();
        Push(FingerEv(SDL_FINGERUP, 7, c.nx, c.ny));
        Pump();
        EXPECT_TRUE(in.Fingers().empty());
        ASSERT_EQ(in.ReleasedFingers().size(), 1u);
        EXPECT_TRUE(in.PendingTaps().empty());
    }
}

TEST_F(SdlWindowFixture, KeysAndPadButtonsArePressedAndReleasedInTheirOwnFrames) {
    // Frame 1: D and the pad's South button go down.
    in.BeginFrame();
    Push(KeyEv(SDL_SCANCODE_D, true));
    Push(PadEv(3, SDL_CONTROLLER_BUTTON_A, true));
    Pump();
    // GetKeyDown and GetButtonDown are edges and hold for one frame; GetKey and GetButton tell
    // whether it is held now.
    EXPECT_TRUE(in.GetKeyDown(Key::D));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(in.GetButtonDown("Jump"));

    // Frame 2: the key repeats (ignored: no new press), South comes up.
    in.BeginFrame();
    Push(KeyEv(SDL_SCANCODE_D, true, /*repeat*/ true));
    Push(PadEv(3, SDL_CONTROLLER_BUTTON_A, false));
    Pump();
    // The edge of frame 1 is gone and the repeat must not make a new one, yet the key still counts
    // as held.
    EXPECT_FALSE(in.GetKeyDown(Key::D));
    EXPECT_TRUE(in.GetKey(Key::D));
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButtonUp("Jump"));
    EXPECT_FALSE(in.GetButton("Jump"));

    // Frame 3: D comes up; space goes down and up within the frame: both edges are seen.
    in.BeginFrame();
    // All three events arrive in one Pump. A tap shorter than a frame leaves the button up at the
    // end, so only the edges can tell the game about it.
    Push(KeyEv(SDL_SCANCODE_D, false));
    Push(KeyEv(SDL_SCANCODE_SPACE, true));
    Push(KeyEv(SDL_SCANCODE_SPACE, false));
    Pump();
    EXPECT_TRUE(in.GetKeyUp(Key::D));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButtonUp("Jump"));
    EXPECT_FALSE(in.GetButton("Jump"));

    // Frame 4: nothing new: no edges left over.
    in.BeginFrame();
    Pump();
    EXPECT_FALSE(in.GetKeyUp(Key::D));
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_FALSE(in.GetButtonUp("Jump"));
}

TEST_F(SdlWindowFixture, EveryMappedInputFeedsItsName) {
    // A and B appear twice because one pad button feeds two names: A is both Jump and Submit, B
    // both Fire3 and Cancel.
    struct PadCase {
        SDL_GameControllerButton button;
        const char* name;
    } pads[] = {{SDL_CONTROLLER_BUTTON_A, "Jump"},
                {SDL_CONTROLLER_BUTTON_B, "Fire3"},
                {SDL_CONTROLLER_BUTTON_X, "Attack"},
                {SDL_CONTROLLER_BUTTON_A, "Submit"},
                {SDL_CONTROLLER_BUTTON_B, "Cancel"},
                {SDL_CONTROLLER_BUTTON_Y, "Interact"}};
    for (const PadCase& c : pads) {
        SCOPED_TRACE(c.name);
        in.BeginFrame();
        Push(PadEv(1, c.button, true));
        Pump();
        EXPECT_TRUE(in.GetButtonDown(c.name));
        // Let go within the same frame, so that the next case starts with nothing held and its
        // press is a fresh edge.
        Push(PadEv(1, c.button, false));
        Pump();
    }
    // Several keys may share a name: W and Up both feed Jump. Android's back key,
    // SDL_SCANCODE_AC_BACK, arrives as Key::Escape.
    struct KeyCase {
        SDL_Scancode sc;
        Key key;
        const char* button;  // the keyboard-side button it feeds, if any
    } keys[] = {{SDL_SCANCODE_A, Key::A, nullptr},         {SDL_SCANCODE_LEFT, Key::Left, nullptr},
                {SDL_SCANCODE_RIGHT, Key::Right, nullptr}, {SDL_SCANCODE_W, Key::W, "Jump"},
                {SDL_SCANCODE_UP, Key::Up, "Jump"},        {SDL_SCANCODE_S, Key::S, nullptr},
                {SDL_SCANCODE_DOWN, Key::Down, nullptr},   {SDL_SCANCODE_LSHIFT, Key::LeftShift, "Fire3"},
                {SDL_SCANCODE_ESCAPE, Key::Escape, "Escape"}, {SDL_SCANCODE_AC_BACK, Key::Escape, "Escape"},
                {SDL_SCANCODE_RETURN, Key::Enter, "Submit"}, {SDL_SCANCODE_F3, Key::F3, nullptr}};
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(KeyName(c.key));
        in.BeginFrame();
        Push(KeyEv(c.sc, true));
        Pump();
        EXPECT_TRUE(in.GetKeyDown(c.key));
        // Null means that the table claims no button for this key; only the key itself is checked.
        if (c.button) {
            EXPECT_TRUE(in.GetButtonDown(c.button));
        }
        Push(KeyEv(c.sc, false));
        Pump();
    }
    // Start feeds the pause button "Escape" (the pause menu), not the key itself: the
    // player may bind another key to pause.
    in.BeginFrame();
    Push(PadEv(1, SDL_CONTROLLER_BUTTON_START, true));
    Pump();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetButtonDown("Escape"));
}

TEST_F(SdlWindowFixture, FullscreenShortcuts) {
    in.BeginFrame();
    Push(KeyEv(SDL_SCANCODE_RETURN, true, false, KMOD_LALT));
    EXPECT_EQ(Pump(), WindowRequest::ToggleFullscreen);
    EXPECT_FALSE(in.GetKey(Key::Enter)) << "Alt+Enter must not also confirm a menu";
    EXPECT_FALSE(in.GetButtonDown("Submit"));
    // Letting go of Enter with Alt still down is no second request, or the window would switch
    // straight back.
    Push(KeyEv(SDL_SCANCODE_RETURN, false, false, KMOD_LALT));
    EXPECT_EQ(Pump(), WindowRequest::None);

    Push(KeyEv(SDL_SCANCODE_F11, true));
    EXPECT_EQ(Pump(), WindowRequest::ToggleFullscreen);
    // Unlike Alt+Enter, F11 makes a request and is still passed on as a key.
    EXPECT_TRUE(in.GetKeyDown(Key::F11));
    Push(KeyEv(SDL_SCANCODE_F11, true, /*repeat*/ true));
    EXPECT_EQ(Pump(), WindowRequest::None) << "a held F11 toggles once";

    // The translator only reports the wish to quit; acting on it is left to whoever called.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(Pump(), WindowRequest::Quit);
}

TEST_F(SdlWindowFixture, StickAndDpadMakeThePadAxis) {
    in.BeginFrame();
    // The negative end of the axis is one step longer than the positive one, yet the result must
    // be exactly -1.
    Push(AxisEv(2, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Push(AxisEv(2, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL's stick y points down: this is up
    Pump();
    EXPECT_EQ(translator.PadAxis(), (Vec2{-1, 1}));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);

    // A resting thumb's small deflection is nothing.
    Push(AxisEv(2, SDL_CONTROLLER_AXIS_LEFTX, 3000));
    Push(AxisEv(2, SDL_CONTROLLER_AXIS_LEFTY, -2000));
    Pump();
    EXPECT_EQ(translator.PadAxis(), (Vec2{0, 0}));

    // The d-pad wins over the stick while held.
    Push(AxisEv(2, SDL_CONTROLLER_AXIS_LEFTX, -20000));
    // The stick still points left, so only the d-pad's priority can give +1.
    Push(PadEv(2, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    Pump();
    EXPECT_EQ(translator.PadAxis(), (Vec2{1, 0}));
    Push(PadEv(2, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
    Pump();
    // The stick's last value was kept meanwhile: -20000 / 32767 is about -0.61 and comes back
    // without a new axis event. The raw axis reports only the direction, -1.
    EXPECT_NEAR(translator.PadAxis().x, -0.61f, 0.01f);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
}

TEST_F(SdlWindowFixture, PullingAControllerOutReleasesWhatItHeld) {
    in.BeginFrame();
    // Pad 5 holds Attack and the stick, pad 6 holds Jump, so the removal below must tell the two
    // apart.
    Push(PadEv(5, SDL_CONTROLLER_BUTTON_X, true));
    Push(PadEv(6, SDL_CONTROLLER_BUTTON_A, true));
    Push(AxisEv(5, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    Pump();
    ASSERT_TRUE(in.GetButton("Attack"));
    ASSERT_EQ(in.GetAxisRaw("Horizontal"), 1);

    // Starts a new frame so that the release seen below can only come from the removal.
    in.BeginFrame();
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal `which` is the instance id, the same number that the button and axis events
    // carry.
    gone.cdevice.which = 5;
    Push(gone);
    Pump();
    EXPECT_FALSE(in.GetButton("Attack"));
    EXPECT_TRUE(in.GetButtonUp("Attack"));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(in.GetButton("Jump")) << "the other controller keeps its button";
}

TEST_F(SdlWindowFixture, TheMouseIsAFingerButTouchesDressedAsMouseAreNot) {
    Open(1000, 1000);  // letterboxed: SDL gives the mouse in logical pixels
    in.BeginFrame();
    // The touch has its own finger events, so counting this one too would make two fingers and two
    // taps out of one.
    Push(MouseButtonEv(true, 500, 250, SDL_TOUCH_MOUSEID));
    Pump();
    EXPECT_TRUE(in.Fingers().empty());
    EXPECT_TRUE(in.PendingTaps().empty());

    Push(MouseButtonEv(true, 500, 250));
    Pump();
    ASSERT_EQ(in.Fingers().size(), 1u);
    EXPECT_EQ(in.Fingers()[0].id, Input::kMouseFinger);
    // The sums are those of the touch test: 500 / 0.78125 = 640 and (250 - 218.75) / 0.78125 = 40.
    EXPECT_NEAR(in.Fingers()[0].position.x, 640, 1);
    EXPECT_NEAR(in.Fingers()[0].position.y, 40, 1);
    EXPECT_EQ(in.PendingTaps().size(), 1u);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 600;
    move.motion.y = 500;
    // The mask says that the left button is held, which makes this a drag: the finger follows to
    // 600 / 0.78125 = 768.
    move.motion.state = SDL_BUTTON_LMASK;
    Push(move);
    Pump();
    EXPECT_NEAR(in.Fingers()[0].position.x, 768, 1);
    EXPECT_NEAR(in.Fingers()[0].position.y, 360, 1);

    in.BeginFrame();
    Push(MouseButtonEv(false, 600, 500));
    // The same event again, now with no button held; only x changes, and 700 / 0.78125 = 896.
    move.motion.state = 0;
    move.motion.x = 700;
    Push(move);
    Pump();
    EXPECT_TRUE(in.Fingers().empty());
    EXPECT_EQ(in.ReleasedFingers().size(), 1u);
    EXPECT_NEAR(in.PointerPosition().x, 896, 1) << "a plain move still moves the pointer";
}

// What the window records replays to the same Input, frame by frame.
TEST_F(SdlWindowFixture, ARecordingReplaysToTheSameInput) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side from sharing a file.
    fs::path file = fs::temp_directory_path() / ("draug_window_rec_" + std::to_string(::getpid()) + ".txt");
    InputRecorder rec;
    ASSERT_TRUE(rec.Open(file.string()));

    // Three frames of mixed input.
    std::vector<std::function<void()>> frames = {
        [&] {
            // D pushes right while the stick pushes left. Which of them wins is not checked here,
            // only that the replay comes to the same answer.
            Push(KeyEv(SDL_SCANCODE_D, true));
            Push(PadEv(1, SDL_CONTROLLER_BUTTON_B, true));
            Push(AxisEv(1, SDL_CONTROLLER_AXIS_LEFTX, -24000));
            Push(FingerEv(SDL_FINGERDOWN, 11, 0.3f, 0.7f));
        },
        [&] {
            // The finger moves by odd fractions, so a position rounded in the recording would show
            // up in the exact comparison below.
            Push(FingerEv(SDL_FINGERMOTION, 11, 0.33f, 0.71f));
            Push(MouseButtonEv(true, 100, 200));
            Push(PadEv(1, SDL_CONTROLLER_BUTTON_START, true));
        },
        [&] {
            Push(KeyEv(SDL_SCANCODE_D, false));
            Push(FingerEv(SDL_FINGERUP, 11, 0.34f, 0.72f));
            Push(PadEv(1, SDL_CONTROLLER_BUTTON_B, false));
        },
    };
    // Holds copies, because the Input they come from changes with the next frame.
    struct Snapshot {
        bool d, dUp, fire3, fire3Up, escape;
        float h;
        std::vector<std::pair<int64_t, Vec2>> fingers;
        std::vector<Vec2> taps;
    };
    auto snap = [](Input& i) {
        // The values follow the order of the fields above. `escape` reads the key, which Start
        // does not press, so it also catches a replay that turns the pause button into the key.
        Snapshot s{i.GetKey(Key::D), i.GetKeyUp(Key::D), i.GetButton("Fire3"), i.GetButtonUp("Fire3"),
                   i.GetKeyDown(Key::Escape), i.GetAxisRaw("Horizontal"), {}, i.PendingTaps()};
        for (auto& f : i.Fingers()) s.fingers.push_back({f.id, f.position});
        return s;
    };
    std::vector<Snapshot> live;
    for (auto& f : frames) {
        // The recorder's frame is opened before any event is translated, so that what Pump hands
        // it lands in this frame; the snapshot comes last, while the edges are still there.
        in.BeginFrame();
        rec.BeginFrame(1.0f / 60);
        f();
        Pump(&rec);
        live.push_back(snap(in));
    }
    // The recording has to be closed before it is read back from disk.
    rec.Close();

    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(file.string(), error)) << error;
    // One delta per recorded frame, three here; a missing one would shift the comparison that
    // follows.
    ASSERT_EQ(script.FrameDeltas().size(), frames.size());
    World world;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // The same order as in the live run: old edges and taps are dropped first, then the events
        // of recorded frame i are applied.
        world.GetInput().BeginFrame();
        script.Apply(world, 0, static_cast<int>(i));
        Snapshot r = snap(world.GetInput());
        const Snapshot& l = live[i];
        EXPECT_EQ(r.d, l.d);
        EXPECT_EQ(r.dUp, l.dUp);
        EXPECT_EQ(r.fire3, l.fire3);
        EXPECT_EQ(r.fire3Up, l.fire3Up);
        EXPECT_EQ(r.escape, l.escape);
        EXPECT_EQ(r.h, l.h);
        // The sizes are asserted first because the loop indexes both lists by the same k.
        ASSERT_EQ(r.fingers.size(), l.fingers.size());
        for (size_t k = 0; k < r.fingers.size(); ++k) {
            EXPECT_EQ(r.fingers[k].first, l.fingers[k].first);
            EXPECT_EQ(r.fingers[k].second, l.fingers[k].second) << "positions replay exactly";
        }
        ASSERT_EQ(r.taps.size(), l.taps.size());
        for (size_t k = 0; k < r.taps.size(); ++k) EXPECT_EQ(r.taps[k], l.taps[k]);
    }
    fs::remove(file);
}

// A pad button that the Controls screen waits for reaches nothing else, and a recording keeps
// it by its place, so the replay gives it to the waiting screen again.
TEST_F(SdlWindowFixture, APadButtonACaptureTakesFeedsNothingAndReplaysToTheCapture) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("draug_window_capture_" + std::to_string(::getpid()) + ".txt");
    InputRecorder rec;
    ASSERT_TRUE(rec.Open(file.string()));
    in.BeginFrame();
    // The capture must be waiting before the button arrives; without it X would feed Attack, as in
    // the table of pad buttons above.
    in.BeginCapture();
    rec.BeginFrame(1.0f / 60);
    Push(PadEv(1, SDL_CONTROLLER_BUTTON_X, true));
    Pump(&rec);
    EXPECT_FALSE(in.GetButton("Attack"));
    Input::Captured live;
    // TakeCaptured returns true only if something was caught, and fills in what it was.
    ASSERT_TRUE(in.TakeCaptured(live));
    EXPECT_EQ(live.button, PadButton::X);
    rec.Close();

    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(file.string(), error)) << error;
    World world;
    world.GetInput().BeginFrame();
    // The replaying side has to be waiting as well, since the recording holds the button and not
    // the fact that a screen asked for it.
    world.GetInput().BeginCapture();
    script.Apply(world, 0, 0);
    Input::Captured replayed;
    ASSERT_TRUE(world.GetInput().TakeCaptured(replayed));
    // `pad` tells that a pad button was caught, so `button` is the field to read.
    EXPECT_TRUE(replayed.pad);
    EXPECT_EQ(replayed.button, PadButton::X);
    EXPECT_FALSE(world.GetInput().GetButton("Attack"));
    fs::remove(file);
}

// Needs no window: the script text is parsed straight from memory, and "t.txt" is only the name
// that messages quote.
TEST(InputScriptFingers, BadFingerLinesNameTheLine) {
    // Each text breaks one rule of the finger line: a whole-number id, a known action, four
    // arguments in all, and numbers for x and y. `fragment` is the part of the message that must
    // name the broken rule.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"at 1 finger x down 1 2\n", "whole-number id"},
        {"at 1 finger 2 press 1 2\n", "down, move or up"},
        {"at 1 finger 2 down 1\n", "takes 4 arguments"},
        {"at 1 finger 2 down one 2\n", "two numbers"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, "t.txt", error)) << c.text;
        EXPECT_NE(error.find("t.txt:1:"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace draug
