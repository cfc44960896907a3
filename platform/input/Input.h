#pragma once
// Input state of one frame, fed by a backend (SDL events, an input script, a test) and read
// by scripts. "Pressed" and "released" mean: happened since the previous frame began.
//
// Three sources, kept apart because the game treats them differently:
//  - keyboard and gamepad: the axis "Horizontal" (raw -1, 0, +1) and named buttons
//    ("Jump", "Fire3", "Escape", ...);
//  - the on-screen virtual controls: axes "Horizontal" and "Vertical" in -1..1 and named
//    virtual buttons ("Jump", "Yes", "No", ...);
//  - the pointer (mouse or the last touch): its screen position, and taps.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "input/ActionMap.h"

namespace draug {

// Keys the game knows. New keys go at the end: a key's number is what the options store keeps
// for a key the player bound.
enum class Key {
    Left, Right, Up, Down, A, D, W, S, J, K, Space, LeftShift, Escape, Enter, F3, F11,
    B, C, E, F, G, H, I, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    RightShift, LeftCtrl, RightCtrl, Tab, Backspace, Count
};
const char* KeyName(Key k);
bool KeyFromName(const std::string& name, Key& out);

struct ButtonState {
    bool held = false;
    uint64_t downFrame = 0;  // input frame in which it went down
    uint64_t upFrame = 0;
    int holders = 0;         // keys or pads holding a keyboard-side button
};

// What the player last used: the mouse or a finger, the keyboard, or a gamepad. Menus show
// their focus mark and key captions only for the keyboard and the pad.
enum class InputDevice { Pointer, Keyboard, Pad };

class Input {
public:
    // Starts a new input frame: everything that arrives from now on belongs to it.
    void BeginFrame();
    uint64_t Frame() const { return frame_; }

    // ---- Feeding (backends, input scripts, tests)
    void KeyEvent(Key key, bool down);
    void PadButtonEvent(const std::string& button, bool down);  // already mapped to a name
    void SetPadAxis(float horizontal, float vertical);
    void SetVirtualAxis(const std::string& name, float value);
    void VirtualButtonEvent(const std::string& name, bool down);
    void PointerMoved(Vec2 screen);
    void PointerButton(Vec2 screen, bool down);  // a press also queues a tap
    void PressUiButton(const std::string& entityName) { uiPresses_.push_back(entityName); }
    // Raw fingers (and the mouse as finger kMouseFinger) for the on-screen controls, which
    // track several at once. Positions are logical screen pixels.
    static constexpr int64_t kMouseFinger = -1;
    void FingerDown(int64_t id, Vec2 screen);
    void FingerMove(int64_t id, Vec2 screen);
    void FingerUp(int64_t id, Vec2 screen);
    struct Finger {
        int64_t id;
        Vec2 position;
        Vec2 downPosition;
        uint64_t downFrame;
        bool claimed = false;  // taken by an on-screen control (ClaimPress); it makes no tap
    };
    std::vector<Finger>& Fingers() { return fingers_; }
    // Fingers lifted in this frame (kept one frame so controls see the release).
    const std::vector<Finger>& ReleasedFingers() const { return released_; }

    // ---- Keyboard and gamepad
    // The device of the last key or pad button pressed, stick pushed, pointer moved or
    // finger put down; Pointer until anything is used.
    InputDevice LastDevice() const { return lastDevice_; }
    float GetAxisRaw(const std::string& axis) const;  // "Horizontal" or "Vertical": -1, 0, +1
    // While a menu panel is open its focus takes the keyboard's and the pad's axes: the game
    // reads 0 from GetAxisRaw (the on-screen stick still walks), and the menu reads them with
    // MenuAxisRaw. Set by the UI each input frame.
    void SetAxesTakenByMenu(bool taken) { axesTaken_ = taken; }
    bool AxesTakenByMenu() const { return axesTaken_; }
    float MenuAxisRaw(const std::string& axis) const;
    // The direction (-1 or +1) of a key of the axis that went down this frame, or of the pad's
    // stick or d-pad pushed this frame, even if it was let go again before the frame began
    // (a quick tap); 0 when there was none. Menus count such a tap as one step.
    float MenuAxisPressed(const std::string& axis) const;
    // An overlay that owns the keyboard and the pad this frame (a video) takes their axes
    // from menus and play alike: both read 0 until the next input frame.
    void TakeAxesForFrame() { axesOwnedIn_ = frame_; }
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;
    bool GetKeyUp(Key k) const;
    // Takes this frame's press of a key: whoever reads it later in the frame sees none
    // (an overlay that used the key, so the game behind it does not react as well).
    void ConsumeKeyDown(Key k);

    // ---- Virtual on-screen controls
    // The on-screen stick's axis; while the stick rests at 0 the keyboard and gamepad stand
    // in for it, so a desktop player can walk and crouch without touching the screen.
    float VirtualAxis(const std::string& name) const;
    bool VirtualButton(const std::string& name) const;
    bool VirtualButtonDown(const std::string& name) const;
    bool VirtualButtonUp(const std::string& name) const;

    // ---- Pointer
    Vec2 PointerPosition() const { return pointer_; }
    // Whether the pointer belongs to the on-screen controls: it is (or was, until the pointer
    // next moves by another finger or the mouse) a press that began on a control. Such a
    // press is the UI's for its whole life and is never a touch on the world.
    bool PointerOnUi() const { return pointerOnUi_; }
    // The UI takes a press: a finger by its id and the input frame it went down in, or, with
    // kNoFinger, the tap of the mouse or an input script that has no finger.
    static constexpr int64_t kNoFinger = INT64_MIN;
    void ClaimPress(int64_t finger, uint64_t downFrame);
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerPressed() const { return pointerDownFrame_ == frame_; }
    // Presses of this frame that nothing in the UI took; the world turns them into taps.
    std::vector<Vec2>& PendingTaps() { return taps_; }
    std::vector<std::string>& PendingUiPresses() { return uiPresses_; }

    // The bindings: which keys and pad buttons feed which named buttons and axes. Starts as
    // ActionMap::Defaults(); the game sets the content's map with the player's changes.
    const ActionMap& Actions() const { return actions_; }
    // Replaces the bindings. Buttons held now are let go first, so nothing stays pressed
    // under a key that no longer feeds it.
    void SetActions(ActionMap actions);
    // A gamepad button, through the bindings (PadButtonEvent is for names already mapped).
    void PadEvent(PadButton button, bool down);
    // Names of the keyboard-side buttons a key feeds ("Jump" for space, W and up).
    std::vector<std::string> ButtonsOfKey(Key k) const { return actions_.ButtonsOfKey(k); }
    // Takes this frame's press of a named button, as ConsumeKeyDown does for a key.
    void ConsumeButtonDown(const std::string& name);

    // ---- Waiting for a new binding (the Controls screen)
    // While a capture is held, the next key or pad button that goes down is kept for
    // TakeCaptured and feeds nothing else: no key state, no named button, no menu. Releases
    // pass as usual, so what was held when the capture began lets go. A capture lasts only
    // while its holder renews it every frame: one that goes away without EndCapture (its
    // screen hidden, its scene gone) frees the keyboard from the frame after next.
    void BeginCapture() {
        hasCaptured_ = false;
        HoldCapture();
    }
    void HoldCapture() { captureFrame_ = frame_; }
    void EndCapture();
    bool Capturing() const { return captureFrame_ != 0 && captureFrame_ + 1 >= frame_; }
    struct Captured {
        bool pad = false;  // a pad button, else a key
        Key key = Key::Count;
        PadButton button = PadButton::Count;
    };
    // The press the capture kept (each is taken once); false while none came.
    bool TakeCaptured(Captured& out);
    // A backend's raw pad button: true when a capture took it, and then nothing else may be
    // fed for it (PadEvent does this itself).
    bool CapturePad(PadButton button, bool down);

private:
    static bool Down(const ButtonState& s, uint64_t frame) { return s.downFrame == frame && frame != 0; }
    static bool Up(const ButtonState& s, uint64_t frame) { return s.upFrame == frame && frame != 0; }
    void Press(ButtonState& s, bool down, bool counted);
    const ButtonState* Find(const std::unordered_map<std::string, ButtonState>& m, const std::string& n) const;

    // Where the map has "Horizontal" and "Vertical", which play and the menus read every
    // frame (-1: it has none); AxisAction looks up any other name. Places, not pointers, so
    // that a copy of the input reads its own map.
    struct Axes {
        long horizontal = -1, vertical = -1;
    };
    static Axes AxesOf(const ActionMap& map);
    const Action* AxisAction(const std::string& axis) const;

    uint64_t frame_ = 1;
    ActionMap actions_ = ActionMap::Defaults();
    Axes axes_ = AxesOf(actions_);
    ButtonState keys_[static_cast<int>(Key::Count)];
    std::unordered_map<std::string, ButtonState> buttons_;
    std::unordered_map<std::string, ButtonState> virtualButtons_;
    std::unordered_map<std::string, float> virtualAxes_;
    float padX_ = 0, padY_ = 0;
    float padPushX_ = 0, padPushY_ = 0;  // the stick's last push past half way ...
    uint64_t padPushXFrame_ = 0, padPushYFrame_ = 0;  // ... and the input frame it came in
    InputDevice lastDevice_ = InputDevice::Pointer;
    bool axesTaken_ = false;
    uint64_t axesOwnedIn_ = UINT64_MAX;  // the input frame an overlay took the axes in
    Vec2 pointer_{};
    int64_t pointerFinger_ = kNoFinger;  // the finger whose position the pointer is
    uint64_t pointerFingerDown_ = 0;
    bool pointerOnUi_ = false;
    bool pointerHeld_ = false;
    uint64_t pointerDownFrame_ = 0;
    std::vector<Vec2> taps_;
    std::vector<Finger> fingers_;
    std::vector<Finger> released_;
    std::vector<std::string> uiPresses_;
    uint64_t captureFrame_ = 0;  // input frame the capture was last renewed in; 0: none
    bool hasCaptured_ = false;
    Captured captured_;
};

}  // namespace draug
