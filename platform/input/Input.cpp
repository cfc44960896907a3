/*
 * Turns raw key, pad, finger and pointer events into state that can be asked about frame by frame.
 * Events stamp the current frame number into key and button records, and queries such as
 * GetKeyDown compare that stamp with frame_, so these records need no reset between frames. Keys
 * and pad buttons reach named buttons through the action map, while virtual controls keep tables
 * of their own. BeginFrame has to come before a frame's events, because it raises the number and
 * empties the per-frame lists. At the end, a world setup hook gives each world its own Input.
 */
#include "input/Input.h"

#include <algorithm>
#include <cmath>

#include "core/Registry.h"
#include "core/World.h"
#include "core/WorldRooms.h"

namespace draug {
namespace {
const char* kKeyNames[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "J", "K", "Space", "LeftShift",
                           "Escape", "Enter", "F3", "F11", "B", "C", "E", "F", "G", "H", "I", "L", "M", "N",
                           "O", "P", "Q", "R", "T", "U", "V", "X", "Y", "Z", "0", "1", "2", "3", "4", "5",
                           "6", "7", "8", "9", "RightShift", "LeftCtrl", "RightCtrl", "Tab", "Backspace"};
// Only the count is checked: a name added in the wrong place still compiles and mislabels keys.
static_assert(sizeof kKeyNames / sizeof *kKeyNames == static_cast<size_t>(Key::Count));
}

// Key::Count is one past the table and must not be passed in.
const char* KeyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

// The match is exact, case included; out is left untouched when no name fits.
bool KeyFromName(const std::string& name, Key& out) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

void Input::SetActions(ActionMap actions) {
    // Releases go through KeyEvent while the old map is still in place, since that map says which
    // named buttons each key was holding.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (keys_[i].held) KeyEvent(static_cast<Key>(i), false);
    // What is still held now came from pad buttons. With holders at 0, the pad's later release
    // finds nothing to count down and is ignored by Press.
    for (auto& [name, s] : buttons_)
        if (s.held) {
            s.held = false;
            s.holders = 0;
            s.upFrame = frame_;
        }
    actions_ = std::move(actions);
    // The axes are positions in the map's action list, so a new map needs them worked out again.
    axes_ = AxesOf(actions_);
}

Input::Axes Input::AxesOf(const ActionMap& map) {
    auto at = [&](const char* name) -> long {
        const Action* a = map.Find(name);
        return a ? a - map.Actions().data() : -1;
    };
    return {at("Horizontal"), at("Vertical")};
}

const Action* Input::AxisAction(const std::string& axis) const {
    // -2 marks a name other than the two cached ones, which is looked up in the map; -1 means the
    // map lacks that axis.
    const long at = axis == "Horizontal" ? axes_.horizontal : axis == "Vertical" ? axes_.vertical : -2;
    if (at == -2) return actions_.Find(axis);
    return at < 0 ? nullptr : &actions_.Actions()[static_cast<size_t>(at)];
}

void Input::PadEvent(PadButton button, bool down) {
    if (down) lastDevice_ = InputDevice::Pad;
    if (CapturePad(button, down)) return;
    for (const auto& b : actions_.ButtonsOfPad(button)) PadButtonEvent(b, down);
}

void Input::EndCapture() {
    // Frames start at 1, so 0 can stand for no capture. A press not yet taken is dropped as well.
    captureFrame_ = 0;
    hasCaptured_ = false;
}

bool Input::TakeCaptured(Captured& out) {
    if (!hasCaptured_) return false;
    out = captured_;
    hasCaptured_ = false;
    return true;
}

bool Input::CapturePad(PadButton button, bool down) {
    // Releases are passed on, so a button held before the capture can still let go.
    if (!down || !Capturing()) return false;
    if (!hasCaptured_) {
        captured_ = {true, Key::Count, button};
        hasCaptured_ = true;
    }
    // Later presses are swallowed too, but the first one is kept until it is taken.
    return true;
}

void Input::ConsumeButtonDown(const std::string& name) {
    auto it = buttons_.find(name);
    // A stamp of 0 matches no frame, so the press disappears while held stays as it is and
    // GetButton still answers true.
    if (it != buttons_.end() && it->second.downFrame == frame_) it->second.downFrame = 0;
    if (const Action* a = actions_.Find(name))
        for (Key k : a->keys)
            if (keys_[static_cast<int>(k)].downFrame == frame_) keys_[static_cast<int>(k)].downFrame = 0;
}

void Input::SetPadAxis(float horizontal, float vertical) {
    // A stick returning to rest, or reporting the same values again, does not change the last
    // device.
    if ((horizontal != 0 || vertical != 0) && (horizontal != padX_ || vertical != padY_)) lastDevice_ = InputDevice::Pad;
    auto push = [&](float was, float now, float& dir, uint64_t& frame) {
        // A push counts when the stick crosses half way or flips sides: 0.3 to 0.8 gives +1, 0.8
        // to 0.9 gives nothing, 0.8 to -0.7 gives -1.
        if (std::fabs(now) > 0.5f && !(std::fabs(was) > 0.5f && (was > 0) == (now > 0))) {
            dir = now > 0 ? 1.0f : -1.0f;
            frame = frame_;
        }
    };
    push(padX_, horizontal, padPushX_, padPushXFrame_);
    push(padY_, vertical, padPushY_, padPushYFrame_);
    // Stored only after both push calls, which need the previous values.
    padX_ = horizontal;
    padY_ = vertical;
}

void Input::BeginFrame() {
    ++frame_;
    taps_.clear();
    uiPresses_.clear();
    released_.clear();
}

void Input::FingerDown(int64_t id, Vec2 screen) {
    // An id that is still down is lifted first, so fingers_ never holds two entries for it from
    // here.
    FingerUp(id, screen);
    released_.erase(std::remove_if(released_.begin(), released_.end(), [&](auto& f) { return f.id == id && f.downFrame == 0; }), released_.end());
    fingers_.push_back({id, screen, screen, frame_, false});
    lastDevice_ = InputDevice::Pointer;
    pointer_ = screen;
    pointerFinger_ = id;
    pointerFingerDown_ = frame_;
    pointerOnUi_ = false;
    taps_.push_back(screen);
}

void Input::FingerMove(int64_t id, Vec2 screen) {
    for (auto& f : fingers_)
        if (f.id == id) {
            f.position = screen;
            // The finger that moved last becomes the pointer, and brings its own claim with it.
            pointerFinger_ = id;
            pointerFingerDown_ = f.downFrame;
            pointerOnUi_ = f.claimed;
        }
    pointer_ = screen;
}

void Input::PointerMoved(Vec2 screen) {
    if (!(screen == pointer_)) lastDevice_ = InputDevice::Pointer;
    pointer_ = screen;
    pointerFinger_ = kNoFinger;
    pointerOnUi_ = false;
}

// Ids can be used again, so the down frame tells one press from the next. Lifted fingers are
// searched too, because a quick tap may already be in released_ when a control claims it.
void Input::ClaimPress(int64_t finger, uint64_t downFrame) {
    for (auto* list : {&fingers_, &released_})
        for (auto& f : *list)
            if (f.id == finger && f.downFrame == downFrame) f.claimed = true;
    if (finger == pointerFinger_ && (finger == kNoFinger || downFrame == pointerFingerDown_)) pointerOnUi_ = true;
}

void Input::FingerUp(int64_t id, Vec2 screen) {
    for (auto it = fingers_.begin(); it != fingers_.end(); ++it)
        if (it->id == id) {
            it->position = screen;
            released_.push_back(*it);
            fingers_.erase(it);
            return;
        }
}

// Counted buttons can have several sources. With Space and W both feeding one button, holders goes
// 1, 2, 1, 0: only the first press stamps downFrame and only the last release stamps upFrame.
// Uncounted ones just follow changes of held.
void Input::Press(ButtonState& s, bool down, bool counted) {
    if (counted) {
        if (down) {
            if (s.holders++ == 0) {
                s.held = true;
                s.downFrame = frame_;
            }
        } else if (s.holders > 0 && --s.holders == 0) {
            s.held = false;
            s.upFrame = frame_;
        }
        return;
    }
    if (down && !s.held) {
        s.held = true;
        s.downFrame = frame_;
    } else if (!down && s.held) {
        s.held = false;
        s.upFrame = frame_;
    }
}

void Input::KeyEvent(Key key, bool down) {
    ButtonState& k = keys_[static_cast<int>(key)];
    if (k.held == down) return;  // auto-repeat
    if (down) lastDevice_ = InputDevice::Keyboard;
    // A captured key never becomes held, so its later release is dropped by the check above.
    if (down && Capturing()) {
        if (!hasCaptured_) {
            captured_ = {false, key, PadButton::Count};
            hasCaptured_ = true;
        }
        return;
    }
    Press(k, down, false);
    for (const auto& b : ButtonsOfKey(key)) Press(buttons_[b], down, true);
}

void Input::PadButtonEvent(const std::string& button, bool down) {
    if (down) lastDevice_ = InputDevice::Pad;
    Press(buttons_[button], down, true);
}

void Input::SetVirtualAxis(const std::string& name, float value) {
    if (value > 1) value = 1;
    if (value < -1) value = -1;
    virtualAxes_[name] = value;
}

void Input::VirtualButtonEvent(const std::string& name, bool down) { Press(virtualButtons_[name], down, false); }

void Input::PointerButton(Vec2 screen, bool down) {
    pointer_ = screen;
    pointerFinger_ = kNoFinger;
    // A release leaves the flag alone, so it still belongs to the control the press began on.
    if (down) pointerOnUi_ = false;
    if (down) lastDevice_ = InputDevice::Pointer;
    // A repeated down while held queues no second tap.
    if (down && !pointerHeld_) {
        pointerHeld_ = true;
        pointerDownFrame_ = frame_;
        taps_.push_back(screen);
    } else if (!down) {
        pointerHeld_ = false;
    }
}

const ButtonState* Input::Find(const std::unordered_map<std::string, ButtonState>& m, const std::string& n) const {
    auto it = m.find(n);
    return it == m.end() ? nullptr : &it->second;
}

float Input::GetAxisRaw(const std::string& axis) const { return axesTaken_ ? 0.0f : MenuAxisRaw(axis); }

float Input::MenuAxisRaw(const std::string& axis) const {
    if (axesOwnedIn_ == frame_) return 0;
    auto anyHeld = [&](const std::vector<Key>& ks) {
        for (Key k : ks)
            if (keys_[static_cast<int>(k)].held) return true;
        return false;
    };
    float v = 0;
    if (const Action* a = AxisAction(axis); a && a->axis)
        v = (anyHeld(a->keys) ? 1.0f : 0.0f) - (anyHeld(a->negativeKeys) ? 1.0f : 0.0f);
    float pad = axis == "Horizontal" ? padX_ : axis == "Vertical" ? padY_ : 0.0f;
    // The stick decides only when the keys give 0, which includes both directions held at once: 1
    // - 1 = 0, then a pad at 0.7 gives 1.
    if (v == 0 && std::fabs(pad) > 0.5f) v = pad > 0 ? 1.0f : -1.0f;
    return v;
}

float Input::MenuAxisPressed(const std::string& axis) const {
    if (axesOwnedIn_ == frame_) return 0;
    auto anyDown = [&](const std::vector<Key>& ks) {
        for (Key k : ks)
            if (Down(keys_[static_cast<int>(k)], frame_)) return true;
        return false;
    };
    if (const Action* a = AxisAction(axis); a && a->axis) {
        float v = (anyDown(a->keys) ? 1.0f : 0.0f) - (anyDown(a->negativeKeys) ? 1.0f : 0.0f);
        // Opposite keys pressed in the same frame cancel out, and the stick's push is tried next.
        if (v != 0) return v;
    }
    if (axis == "Horizontal" && padPushXFrame_ == frame_) return padPushX_;
    if (axis == "Vertical" && padPushYFrame_ == frame_) return padPushY_;
    return 0;
}

bool Input::GetButton(const std::string& name) const {
    auto* s = Find(buttons_, name);
    return s && s->held;
}
bool Input::GetButtonDown(const std::string& name) const {
    auto* s = Find(buttons_, name);
    return s && Down(*s, frame_);
}
bool Input::GetButtonUp(const std::string& name) const {
    auto* s = Find(buttons_, name);
    return s && Up(*s, frame_);
}
bool Input::GetKey(Key k) const { return keys_[static_cast<int>(k)].held; }
bool Input::GetKeyDown(Key k) const { return Down(keys_[static_cast<int>(k)], frame_); }
void Input::ConsumeKeyDown(Key k) {
    ButtonState& s = keys_[static_cast<int>(k)];
    if (s.downFrame == frame_) s.downFrame = 0;
    // The named buttons lose this frame's press even if another key caused it.
    for (const auto& b : ButtonsOfKey(k)) {
        auto it = buttons_.find(b);
        if (it != buttons_.end() && it->second.downFrame == frame_) it->second.downFrame = 0;
    }
}

bool Input::GetKeyUp(Key k) const { return Up(keys_[static_cast<int>(k)], frame_); }

float Input::VirtualAxis(const std::string& name) const {
    auto it = virtualAxes_.find(name);
    float v = it == virtualAxes_.end() ? 0.0f : it->second;
    // The fallback uses GetAxisRaw, so it too reads 0 while a menu has the axes.
    return v != 0.0f ? v : GetAxisRaw(name);
}
bool Input::VirtualButton(const std::string& name) const {
    auto* s = Find(virtualButtons_, name);
    return s && s->held;
}
bool Input::VirtualButtonDown(const std::string& name) const {
    auto* s = Find(virtualButtons_, name);
    return s && Down(*s, frame_);
}
bool Input::VirtualButtonUp(const std::string& name) const {
    auto* s = Find(virtualButtons_, name);
    return s && Up(*s, frame_);
}

namespace {
// Every world reads an input state of its own, fed by the backend; its taps go to colliders.
const bool kInputOfEveryWorld = [] {
    // Runs during static initialisation; the constant exists only to trigger it. The taps are
    // passed as a reference into the same Input, so they are valid only as long as it lives.
    AddWorldSetup([](World& w) {
        auto input = std::make_shared<Input>();
        WorldRooms::InstallInput(w, input, input->PendingTaps());
    });
    return true;
}();
}  // namespace

}  // namespace draug
