#pragma once
// Touch, mouse, keyboard and gamepad for the widgets, run after input was read and before
// the world turns the frame's taps into OnTapped.
//
//  - A finger (the mouse is finger Input::kMouseFinger) that goes down on a widget that takes
//    touches is claimed, and its tap is taken out of PendingTaps(), so it does not also tap a
//    collider behind the widget. The widget is the topmost one (WidgetsInDrawOrder) whose
//    touch rectangle (the rectangle grown by its touchMargin) holds the point, one whose own
//    rectangle holds it winning over one reached only through its margin. A panel that
//    blocks touches and is drawn above a widget (and is not its ancestor) hides it.
//  - Button: by default it is pressed when its finger is lifted inside the touch rectangle,
//    so a thumb that slides off cancels; "clickOn": "press" presses it as the finger goes
//    down (attack). It shows pressed while the finger is on it.
//  - VirtualButton: finger down -> VirtualButtonEvent(NAME, true), finger up -> false, in the
//    frames they happen. It stays held while its finger is down, wherever the finger moves.
//  - VirtualStick: the knob follows its finger; the axes "Horizontal" and "Vertical" are
//    written with SetVirtualAxis while it is held, and set back to 0 when it is let go. An
//    untouched stick writes nothing, so an input script's "vaxis" stays as it was set.
//  - Interactive slider: follows its finger; an option slider applies the option while it
//    is dragged and writes the options file when it is let go.
//  - A blocking panel just swallows the finger.
//  - A tap without a finger (the mouse through PointerButton, an input script's "tap")
//    presses a button at once, presses and releases a virtual button in the same frame, sets
//    a slider.
//  - PendingUiPresses() press the button of the active entity of that name (a warning names
//    it if there is none); a button's "key" and "pad" shortcuts press it when they go down.
//  Several fingers work at once: the stick with one, jump or attack with another.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/World.h"

namespace draug {

class Widget;
class Button;
class VirtualButton;
class Slider;

class UiSystem : public System {
public:
    void AfterInput(World& world) override;
    void OnSceneLoaded(World& world) override;

private:
    struct Track {
        int64_t finger;
        uint64_t downFrame;
        Ref<Widget> widget;
        std::string virtualButton;  // the name a virtual button holds down
        bool stick = false;
    };
    void Begin(World& world, Track& t, Vec2 at);
    void Move(World& world, Track& t, Vec2 at);
    void End(World& world, Track& t, Vec2 at, bool lifted);
    Widget* HitTest(const std::vector<Widget*>& widgets, Vec2 at) const;
    void Tap(World& world, Widget* w, Vec2 at);
    std::vector<Track>::iterator FindTrack(int64_t finger, uint64_t downFrame);
    // The parts of AfterInput, in its order; those given the widgets refresh them after each
    // press, since a press may show or hide widgets.
    void LetGoLifted(World& world, std::vector<Widget*>& widgets);
    void LetGoLost(World& world);
    std::vector<Vec2> TakeNewFingers(World& world, std::vector<Widget*>& widgets);  // where they went down
    void TakeTaps(World& world, std::vector<Widget*>& widgets, const std::vector<Vec2>& fingerTaps);
    void PressNamed(World& world);
    void PressShortcuts(World& world);
    void FollowHeldFingers(World& world);
    void ShowOptions(World& world);

    // The buttons, virtual buttons and sliders among the widgets, in drawing order, sorted
    // out again only when the widget list changed.
    void SortWidgets(const World& world);

    std::vector<Track> tracks_;
    std::set<std::string> missedPresses_;  // names pressed by an input script with no button, told once a scene
    uint64_t lastInputFrame_ = 0;
    std::vector<Widget*> widgets_;  // this frame's, as the last press left them
    uint64_t sortedVersion_ = 0;
    std::vector<Button*> buttons_;
    std::vector<VirtualButton*> virtualButtons_;
    std::vector<Slider*> sliders_;
    std::vector<Ref<Button>> shortcuts_;
};

}  // namespace draug
