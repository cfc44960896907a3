#pragma once
// Turns SDL's input events into the engine's Input, and (when a session is being recorded)
// into input-script lines that replay the same calls.
//
//  - keyboard: A/D, arrows, W, S, space, left shift, Escape, Enter, F3, F11 by scancode, so the
//    physical keys work on every layout; key repeat is ignored; Android's back button
//    (AC_BACK) is Escape. Alt+Enter asks for fullscreen and is not passed on as Enter; F11
//    asks for fullscreen and is passed on.
//  - mouse (a real one only, never touches that SDL turned into mouse events): the left button
//    is the finger Input::kMouseFinger, every motion moves the pointer.
//  - touch: one finger per SDL finger id, at logical pixels.
//  - game controllers: left stick and d-pad are the pad axis; the buttons feed the named
//    buttons through the bindings (content/input/actions.json: by default South "Jump" and
//    "Submit", East "Fire3" and "Cancel", West "Attack", North "Interact", Start "Escape"),
//    recorded by those names; a button an input capture takes (the Controls screen waiting)
//    feeds nothing and is recorded as "padbutton PLACE down". Controllers are opened when
//    they are plugged in; whatever one held is released when it is pulled out.
//
// Positions: with SDL_RenderSetLogicalSize in force, SDL's renderer already maps mouse
// positions to logical pixels and normalized touch positions onto the letterboxed viewport
// (0..1 across the 1280x720 picture, clamped at its edges), so a touch lands at
// (x * logical width, y * logical height).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"

namespace draug {

class Input;
class InputRecorder;
enum class Key;

// What an event asks of the window itself.
// PadRemoved: a controller the game had opened (or heard from) was pulled out.
enum class WindowRequest { None, Quit, ToggleFullscreen, PadRemoved };

class SdlInputTranslator {
public:
    explicit SdlInputTranslator(Vec2 logicalSize = {1280, 720}) : logical_(logicalSize) {}
    void SetLogicalSize(Vec2 size) { logical_ = size; }
    ~SdlInputTranslator();
    SdlInputTranslator(const SdlInputTranslator&) = delete;
    SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

    // Feeds one event into `in` and writes what it fed to `recorder` (if not null).
    WindowRequest Translate(const SDL_Event& e, Input& in, InputRecorder* recorder);

    // Closes every controller it opened (before SDL's controller subsystem goes).
    void CloseControllers();

    // The pad axis every controller together gives now (the strongest deflection wins).
    Vec2 PadAxis() const { return axis_; }

private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;  // null for events of a controller we did not open
        float stickX = 0, stickY = 0;               // y up
        bool up = false, down = false, left = false, right = false;
        std::vector<int> held;                      // SDL_GameControllerButton values held
    };
    Pad& PadOf(SDL_JoystickID id);
    void PadButton(Pad& pad, int button, bool down, Input& in, InputRecorder* rec);
    bool RemovePad(SDL_JoystickID id, Input& in, InputRecorder* rec);  // false: not one of ours
    void UpdateAxis(Input& in, InputRecorder* rec);
    void SendKey(Key key, bool down, Input& in, InputRecorder* rec);
    void Finger(const char* what, int64_t id, Vec2 p, Input& in, InputRecorder* rec);

    Vec2 logical_;
    std::vector<Pad> pads_;
    Vec2 axis_{};
    bool mouseDown_ = false;
    std::string line_;
};

}  // namespace draug
