/*
 * Turns SDL events into the game's own input, and into text lines for a recorder when there is
 * one. Translate is the entry point: it passes keys, mouse, touches and controllers to helpers
 * that feed Input first and then record the same change, and it returns what the window should do,
 * such as quit or toggle fullscreen. The left mouse button acts as one more finger. Each
 * controller has a Pad holding its pressed buttons and stick position, and all pads are merged
 * into a single axis. Repeated or unchanged states are filtered out before they reach Input or the
 * recording.
 */
#include "sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/InputScript.h"
#include "input/Input.h"

namespace draug {
namespace {

// Works from scancodes, which name a key's place on the keyboard and not the letter its layout
// prints. Returns false for a key the game does not know, and the caller then sends nothing.
bool KeyOfScancode(SDL_Scancode sc, Key& out) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_A: out = Key::A; return true;
        case SDL_SCANCODE_D: out = Key::D; return true;
        case SDL_SCANCODE_W: out = Key::W; return true;
        case SDL_SCANCODE_S: out = Key::S; return true;
        case SDL_SCANCODE_J: out = Key::J; return true;
        case SDL_SCANCODE_K: out = Key::K; return true;
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_LSHIFT: out = Key::LeftShift; return true;
        case SDL_SCANCODE_ESCAPE:
        // Android's back button arrives as AC_BACK and so does the same as Escape.
        case SDL_SCANCODE_AC_BACK: out = Key::Escape; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
        case SDL_SCANCODE_F3: out = Key::F3; return true;
        case SDL_SCANCODE_F11: out = Key::F11; return true;
        case SDL_SCANCODE_RSHIFT: out = Key::RightShift; return true;
        case SDL_SCANCODE_LCTRL: out = Key::LeftCtrl; return true;
        case SDL_SCANCODE_RCTRL: out = Key::RightCtrl; return true;
        case SDL_SCANCODE_TAB: out = Key::Tab; return true;
        case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
        default: break;
    }
    // The other letters and the digits, by name ("B", "0"): the same names the bindings use.
    if ((sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) || (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)) {
        // SDL orders the digits 1 to 9 and then 0. SDL_SCANCODE_5 is 4 past SDL_SCANCODE_1 and
        // gives '5', but 0 is 9 past it and would give ':', so it is handled apart.
        std::string name = sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z ? std::string(1, static_cast<char>('A' + (sc - SDL_SCANCODE_A)))
                                                                        : std::string(1, sc == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + (sc - SDL_SCANCODE_1)));
        return KeyFromName(name, out);
    }
    return false;
}

// The controller button by its place, as the bindings name it.
bool PadOfSdl(int button, draug::PadButton& out) {
    // The D-pad is left out because PadButton turns it into the axis before asking here; other
    // buttons without a place give false and are ignored.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = draug::PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = draug::PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = draug::PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = draug::PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = draug::PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = draug::PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = draug::PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = draug::PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = draug::PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = draug::PadButton::RightStick; return true;
        default: return false;
    }
}

// Stick values: a dead zone around the centre, then steps of 1/100 so that a resting thumb's
// jitter does not flood the input (and recordings) with changes.
float StickValue(Sint16 raw) {
    // The raw range reaches -32768, which divides to slightly less than -1, hence the clamp.
    float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    // A raw 6553 is just under 0.2 and counts as rest, while 6554 gives 0.2: the value jumps at
    // the edge of the dead zone and is not stretched to start from 0. Further out, 16000 is 0.488
    // and becomes 0.49.
    if (std::fabs(v) < 0.2f) return 0;
    return std::round(v * 100.0f) / 100.0f;
}

}  // namespace

SdlInputTranslator::~SdlInputTranslator() { CloseControllers(); }

void SdlInputTranslator::CloseControllers() {
    for (Pad& p : pads_) {
        if (p.controller) SDL_GameControllerClose(p.controller);
        // Cleared so that a second call, such as the one from the destructor, does not close the
        // same controller twice.
        p.controller = nullptr;
    }
}

// An unknown id gets a new Pad with no open controller, so a button or axis event is tracked even
// if it comes before the device was opened.
SdlInputTranslator::Pad& SdlInputTranslator::PadOf(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back({});
    pads_.back().id = id;
    return pads_.back();
}

void SdlInputTranslator::SendKey(Key key, bool down, Input& in, InputRecorder* rec) {
    in.KeyEvent(key, down);
    if (rec) rec->Event(std::string("key ") + KeyName(key) + (down ? " down" : " up"));
}

// The first letter of `what` picks the call: 'd' for down, 'm' for move, anything else for up. The
// whole word goes into the recording.
void SdlInputTranslator::Finger(const char* what, int64_t id, Vec2 p, Input& in, InputRecorder* rec) {
    if (what[0] == 'd') in.FingerDown(id, p);
    else if (what[0] == 'm') in.FingerMove(id, p);
    else in.FingerUp(id, p);
    if (rec) {
        char buf[128];
        // Nine significant digits are enough to read a float back exactly, so a replay gets the
        // same position.
        std::snprintf(buf, sizeof buf, "finger %lld %s %.9g %.9g", static_cast<long long>(id), what, p.x, p.y);
        rec->Event(buf);
    }
}

void SdlInputTranslator::PadButton(Pad& pad, int button, bool down, Input& in, InputRecorder* rec) {
    auto it = std::find(pad.held.begin(), pad.held.end(), button);
    // Down for a button already held, or up for one that is not, changes nothing. This also means
    // a release is passed on only if its press was seen.
    if (down == (it != pad.held.end())) return;  // no change
    if (down) pad.held.push_back(button);
    else pad.held.erase(it);

    bool dpad = true;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: pad.up = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad.down = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad.left = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad.right = down; break;
        default: dpad = false;
    }
    if (dpad) {
        // Directions are not looked up in the bindings; they only change the merged axis.
        UpdateAxis(in, rec);
        return;
    }
    draug::PadButton place;
    if (!PadOfSdl(button, place)) return;
    // A captured button stops here and triggers none of the actions bound to it.
    if (in.CapturePad(place, down)) {  // the Controls screen waiting for a button
        if (rec) rec->Event(std::string("padbutton ") + PadButtonName(place) + " down");
        return;
    }
    // Recorded by the names it fed, so a replay does not depend on the bindings of the day.
    for (const std::string& name : in.Actions().ButtonsOfPad(place)) {
        in.PadButtonEvent(name, down);
        if (rec) rec->Event("pad " + name + (down ? " down" : " up"));
    }
}

// Returns false for an id without a Pad, so Translate asks for PadRemoved only when a pad it was
// tracking has gone.
bool SdlInputTranslator::RemovePad(SDL_JoystickID id, Input& in, InputRecorder* rec) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return false;
    // Let go of everything it held, so nothing stays pressed once it is gone.
    std::vector<int> held = it->held;
    // The loop runs over a copy because PadButton erases each button from it->held as it lets go.
    for (int b : held) PadButton(*it, b, false, in, rec);
    if (it->controller) SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    // The pad's stick may still have been pushed; with the pad erased, the axis falls back to
    // another pad or to zero instead of staying stuck.
    UpdateAxis(in, rec);
    return true;
}

// The pad pushed furthest, by |x| + |y|, decides the axis. On each pad the D-pad replaces the
// stick while any direction is held, and opposite directions cancel. With one stick at (0.5, 0)
// and another pad holding up and right, the sums are 0.5 and 2, so (1, 1) wins. On a tie the
// earlier pad keeps it.
void SdlInputTranslator::UpdateAxis(Input& in, InputRecorder* rec) {
    Vec2 best{};
    float bestMagnitude = 0;
    for (const Pad& p : pads_) {
        Vec2 v{p.stickX, p.stickY};
        if (p.up || p.down || p.left || p.right)
            v = {(p.right ? 1.0f : 0.0f) - (p.left ? 1.0f : 0.0f), (p.up ? 1.0f : 0.0f) - (p.down ? 1.0f : 0.0f)};
        float m = std::fabs(v.x) + std::fabs(v.y);
        if (m > bestMagnitude) {
            best = v;
            bestMagnitude = m;
        }
    }
    // Comparing with the last value sent keeps events that do not move the merged axis out of
    // Input and the recording.
    if (best == axis_) return;
    axis_ = best;
    in.SetPadAxis(best.x, best.y);
    if (rec) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "padaxis %.9g %.9g", best.x, best.y);
        rec->Event(buf);
    }
}

WindowRequest SdlInputTranslator::Translate(const SDL_Event& e, Input& in, InputRecorder* rec) {
    switch (e.type) {
        case SDL_QUIT: return WindowRequest::Quit;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_CLOSE ? WindowRequest::Quit : WindowRequest::None;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system repeat its down event; only the real press and
            // release count.
            if (e.key.repeat) return WindowRequest::None;
            bool down = e.type == SDL_KEYDOWN;
            SDL_Scancode sc = e.key.keysym.scancode;
            // Enter with Alt held is consumed on press and release alike, so the game does not
            // also take it as a confirming Enter.
            if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))
                return down ? WindowRequest::ToggleFullscreen : WindowRequest::None;
            Key k;
            if (KeyOfScancode(sc, k)) SendKey(k, down, in, rec);
            // F11 has already gone to Input as an ordinary key, unlike Alt+Enter.
            return down && sc == SDL_SCANCODE_F11 ? WindowRequest::ToggleFullscreen : WindowRequest::None;
        }

        case SDL_MOUSEMOTION: {
            // SDL also makes mouse events out of touches. The finger events below already cover
            // those, so taking both would count each touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return WindowRequest::None;
            Vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            // With the button held the motion is a drag of the mouse's finger; otherwise it is
            // only a hovering pointer.
            if (mouseDown_) {
                Finger("move", Input::kMouseFinger, p, in, rec);
            } else {
                in.PointerMoved(p);
                if (rec) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "pointer screen %.9g %.9g", p.x, p.y);
                    rec->Event(buf);
                }
            }
            return WindowRequest::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return WindowRequest::None;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a release whose press was not seen, and a second press without a release, so
            // the mouse's finger goes down and up in turn.
            if (down == mouseDown_) return WindowRequest::None;
            mouseDown_ = down;
            Finger(down ? "down" : "up", Input::kMouseFinger,
                   {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, in, rec);
            return WindowRequest::None;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come as fractions from 0 to 1, unlike the mouse's: (0.5, 0.5) on a
            // 1280x720 picture becomes (640, 360).
            Vec2 p{e.tfinger.x * logical_.x, e.tfinger.y * logical_.y};
            const char* what = e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERUP ? "up" : "move";
            Finger(what, static_cast<int64_t>(e.tfinger.fingerId), p, in, rec);
            return WindowRequest::None;
        }

        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);  // a device index here
            if (!c) return WindowRequest::None;
            // Later button, axis and removal events name the controller by this instance id, not
            // by the index it was opened with.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            Pad& pad = PadOf(id);
            // SDL counts how often a controller is opened, so this gives back the earlier opening
            // and leaves the new one valid.
            if (pad.controller) SDL_GameControllerClose(pad.controller);  // the same device announced twice
            pad.controller = c;
            return WindowRequest::None;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            return RemovePad(e.cdevice.which, in, rec) ? WindowRequest::PadRemoved : WindowRequest::None;  // an instance id here
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(PadOf(e.cbutton.which), e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, in, rec);
            return WindowRequest::None;
        case SDL_CONTROLLERAXISMOTION: {
            Pad& pad = PadOf(e.caxis.which);
            // Only the left stick moves the axis; the right stick and the triggers are ignored. Y
            // is negated so that up is positive, as it is for the D-pad in UpdateAxis.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stickX = StickValue(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stickY = -StickValue(e.caxis.value);  // SDL's y points down
            else return WindowRequest::None;
            UpdateAxis(in, rec);
            return WindowRequest::None;
        }
        default: return WindowRequest::None;
    }
}

}  // namespace draug
