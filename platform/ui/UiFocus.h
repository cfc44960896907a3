#pragma once
// Menus driven by the keyboard and the gamepad alone. One widget at a time has the focus; the
// arrows, the d-pad and the left stick (the axes "Horizontal" and "Vertical") move it, the
// action "Submit" presses it, and "Cancel" or "Escape" presses the back button of the open
// menu.
//
//  - The open menu is the topmost panel that blocks touches, has no such panel above it in
//    the hierarchy, and holds at least one focusable widget: a button that clicks on release
//    and is enabled, or an interactive slider, active and not marked "focusable": false.
//    With no such panel the screen's own focusable widgets (those in no blocking panel) are
//    the menu, as on the start menu; play screens mark theirs unfocusable, so the keys that
//    walk move no focus there.
//  - When the menu changes, or the focused widget is hidden, disabled or gone, the focus goes
//    to the menu's "focusFirst" widget, else to its first in reading order (top to bottom,
//    then left to right). A direction held as a menu opens moves nothing until it is let go.
//  - Up and down go to the nearest widget that way and wrap round at the ends; left and right
//    go to the nearest that way and stop at the ends. On a focused slider left and right
//    change its value by a tenth of its range (an option slider writes the option). A
//    direction held repeats after kRepeatDelay, then every kRepeatEvery seconds (real time:
//    menus work while the game is paused).
//  - The back button of a menu is its button whose "pad" is "Cancel". In an open panel the
//    presses of "Cancel" and "Escape" are the menu's (taken out of the frame, so the pause
//    menu's script does not also see them), whether or not it has a back button; with no
//    panel open, Escape goes on to the game (the pause menu opens). A press that is both
//    Submit and back (one pad button bound to both) is Submit. A press the menu takes is
//    taken from every button it fed (pad A confirms without a jump, B goes back without a roll).
//  - While a menu panel is open the keyboard's and the pad's axes are the menu's: play reads
//    none (Input::SetAxesTakenByMenu), so arrowing through Settings over a running battle does
//    not walk the player; the on-screen stick still does.
//  - The focus is marked only while the player's last input was a key or the pad
//    (Input::LastDevice): moving the mouse or touching the screen hides the mark, and the
//    first direction pressed while it is hidden only shows it.
#include <cstdint>
#include <vector>

#include "core/Object.h"

namespace draug {

class Button;
class Canvas;
class Slider;
class Widget;
class World;

class UiFocus {
public:
    // The focus of a world (made on first use).
    static UiFocus& Of(const World& world);

    struct Menu {
        Widget* panel = nullptr;      // null: the screen's own widgets
        std::vector<Widget*> items;   // its focusable widgets, in reading order
    };
    static Menu OpenMenu(const World& world);
    // Whether a menu panel is open (the pause menu, a settings or shop window, the game-over
    // screen): what a script asks before it opens another over it.
    static bool PanelOpen(const World& world) { return OpenMenu(world).panel != nullptr; }

    Widget* Focused() const { return focused_.Get(); }
    bool Shown() const { return shown_ && focused_; }

    // One fresh input frame: moves the focus, presses, goes back. Run by the UI system after
    // the pointer's presses and before the buttons' shortcuts.
    void Update(World& world);

    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatEvery = 0.12;
    static constexpr int kSliderSteps = 10;

private:
    enum Dir { None, Up, Down, Left, Right };
    void Move(World& world, const Menu& menu, Dir d);

    // The buttons and sliders among the widgets, in drawing order: what may be focusable.
    struct Candidate {
        Widget* widget;
        Button* button;  // the widget as one, or null
        Slider* slider;
    };
    const std::vector<Candidate>& Candidates(const World& world);
    std::vector<Candidate> candidates_;
    uint64_t candidatesVersion_ = 0;

    Ref<Widget> focused_;
    Ref<Widget> panel_;
    bool hadPanel_ = false;
    bool shown_ = false;
    Dir dir_ = None;
    bool stale_ = false;  // dir_ was held before the menu opened: it neither moves nor repeats
    double nextRepeat_ = 0;
};

// The mark drawn around the focused widget.
void DrawFocusMark(Canvas& canvas, const Widget& w);

}  // namespace draug
