#pragma once
// UI widgets in screen space. A widget is a part of an entity ("ui" in content); showing and
// hiding one is activating and deactivating its entity. Layout is in the logical resolution's
// pixels (720 high, 960 to 1680 wide: World::ScreenSize), anchored to the screen's edges (less
// World::SafeAreaInset) or to the parent widget's rectangle:
//   anchor  (0,0) top-left .. (1,1) bottom-right of the screen or parent widget
//   offset  pixels from the anchor point (x right, y down)
//   size    pixels
//   pivot   the point of the widget that sits on anchor+offset, (0,0) top-left .. (1,1)
// The parent rectangle is that of the nearest ancestor entity with a widget, else the screen.
//
// Content, one "ui" object per entity, by "type" (every key is checked; colours are
// [r, g, b] or [r, g, b, a] from 0 to 1; sizes and font sizes are logical pixels):
//   common:   "type", "anchor", "offset", "size", "pivot" ([x, y] each), "order" (higher draws
//             later and takes touches first), "stretch" (true: cover the parent rectangle whole,
//             instead of anchor/offset/size/pivot), "comment"
//   touch widgets (button, vbutton, stick, interactive slider) also: "touchMargin" — pixels
//             around the rectangle that still take a finger (default: 7.5% of the width or
//             height, at least 12, on each side)
//   button and interactive slider also: "focusable" (default true: the keyboard and the pad
//             reach it in its menu; false for on-screen controls of play), "focusFirst"
//             (true: the one marked when its menu opens, instead of the first in reading order)
//   "label":   "text", "fontSize" (default 32), "color", "align" (left|center|right), "bold"
//   "panel":   "color", "sheet", "frame" (a picture stretched over the rectangle, tinted by
//              "tint"), "blockTouches" (default true: taps on it reach nothing beneath it)
//   "slider":  "value", "min", "max", "fill", "background", "interactive" (a finger drags it),
//              "option": NAME (edits that player option; its range and value come from the
//              option, so "value", "min" and "max" are not allowed with it)
//   "button":  "text", "fontSize" (default 32), "bold" (default true), "color", "pressedColor",
//              "textColor", "tint",
//              "sheet", "frame", "pressedFrame",
//              "onClick": {"entity": PATH, "script": CLASS, "operation": NAME}
//                 or {"option": NAME, "action": "toggle"}  (a player option, see PlayerOptions),
//              "clickOn": "release" (default: a finger lifted inside, so sliding off cancels)
//                 or "press" (at once when the finger goes down: attack buttons),
//              "key": KEYNAME (see KeyFromName), "pad": ACTION (a button action of the bindings,
//              content/input/actions.json; its keys and pad buttons press it): desktop
//              shortcuts, which in an open menu work only for that menu's buttons;
//              "hint": ACTION (its binding is shown after the caption on the desktop, the key
//              or the pad button by what the player last used: "Resume [Esc]", "Resume (B)")
//   "stick":   the on-screen stick, axes "Horizontal" and "Vertical": "color", "knobColor",
//              "tint", "sheet", "frame" (base picture), "knobFrame", "knobSize" (fraction of the
//              base, default 0.45)
//   "vbutton": an on-screen virtual button: "button": NAME ("Jump", "Yes", "No", ...),
//              "text", "fontSize", "bold", "color", "pressedColor", "textColor", "tint",
//              "sheet", "frame", "pressedFrame", "pad": ACTION (holds it while that action is
//              held), "hint": ACTION (as a button's)
// A button bound to an unknown entity, script or operation fails the load, naming the file,
// the entity and the field "onClick". --dump writes each widget's type and screen rectangle,
// a label's or button's text, a slider's value, min and max, a stick's axes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "input/Input.h"
#include "render/Canvas.h"

namespace draug {

class Script;
class World;

// Whether captions show the bindings of their actions: on the desktop, not on touch builds.
bool ShowBindingHints();
class Widget;
// Whether an on-screen control of play (the stick, a virtual button or a press-to-act button
// standing on the screen itself, not in a panel) is hidden now: on the desktop while the
// keys or a pad were used last; the first touch or mouse press shows them again. A phone
// always shows them.
bool TouchControlHidden(const Widget& w);
// A binding as a caption shows it: the action's first key ("Esc", "Enter") or, after pad use,
// its first pad button; empty when the action has none.
std::string BindingHint(const Input& in, const std::string& action);

struct UiRect {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 40};
    Vec2 pivot{0.5f, 0.5f};
};

class Widget : public Component {
public:
    UiRect rect;
    int order = 0;
    bool stretch = false;     // covers the parent rectangle (or the screen) whole
    float touchMargin = -1;   // pixels around the rectangle that take touches; < 0: automatic
    bool focusable = true;    // buttons and interactive sliders: reached by keys and pad in menus
    bool focusFirst = false;  // marked first when its menu opens

    // The rectangle on screen, in logical pixels, after anchoring to the parent widget's
    // rectangle (or the screen).
    Rect ScreenRect() const;
    // The area that takes a finger: the rectangle grown by touchMargin on every side.
    Rect TouchRect() const;
    // Puts the widget's pivot on a screen point (floating health bars).
    void SetScreenPosition(Vec2 screen);
    virtual void Draw(Canvas& canvas) = 0;
    virtual const char* Kind() const = 0;  // its content "type"

    // A widget is in its world's list while its entity is active; a new parent re-sorts it.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnTransformShapeChanged() override;
    ~Widget() override;

protected:
    Rect ParentRect() const;

private:
    bool listed_ = false;
};

// Every widget of an active entity that is not being destroyed, in drawing order: by order,
// then depth in the hierarchy, then creation. The last one is on top. The sorted list is
// kept and sorted again only when a widget comes, goes, moves in the hierarchy or changes
// its order. The list is the world's own, good until the next call: a caller that may show,
// hide or make widgets while it goes through the list goes through a copy. `version`, when
// given, is set to a number that changes whenever the list does, for lists kept from it.
const std::vector<Widget*>& WidgetsInDrawOrder(const World& world, uint64_t* version = nullptr);
// Whether a comes after b in that order (drawn over it).
bool DrawnAbove(const Widget& a, const Widget& b);

class Label : public Widget {
public:
    std::string text;
    float fontSize = 32;
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    bool bold = false;
    void SetText(std::string t) { text = std::move(t); }
    const std::string& Text() const { return text; }
    void Draw(Canvas& canvas) override;
    const char* Kind() const override { return "label"; }
};

class Slider : public Widget {
public:
    float value = 1, minValue = 0, maxValue = 1;
    Color fill{0.8f, 0.12f, 0.12f, 1};
    Color background{0, 0, 0, 0.55f};
    bool interactive = false;
    std::string option;  // a player option it edits (interactive sliders)
    void SetValue(float v) { value = v; }
    void SetMaxValue(float m) { maxValue = m; }
    float Value() const { return value; }
    float MaxValue() const { return maxValue; }
    // The fraction shown: the value clamped to the slider's range.
    float Fraction() const;
    // The value a finger at this screen x stands for (clamped to the range).
    float ValueAt(float screenX) const;
    void Draw(Canvas& canvas) override;
    const char* Kind() const override { return "slider"; }
};

class Panel : public Widget {
public:
    Color color{0.1f, 0.08f, 0.06f, 0.85f};
    Color tint = Color::White();
    std::string sheet, frame;
    bool blockTouches = true;
    // It hides what is beneath it from touches: it blocks them and shows something.
    bool BlocksTouches() const { return blockTouches && (color.a > 0 || !frame.empty()); }
    void Draw(Canvas& canvas) override;
    const char* Kind() const override { return "panel"; }
};

enum class ClickOn { Release, Press };

// What an on-screen button and a virtual button share: their text and their look, plain or
// pressed, and whether a finger is on them now.
class ButtonFace : public Widget {
public:
    std::string text;
    float fontSize = 32;
    bool bold = true;
    Color color, pressedColor;
    Color textColor = Color::White();
    Color tint = Color::White();
    std::string sheet, frame, pressedFrame;
    std::string hint;  // an action whose binding follows the caption on the desktop
    bool held = false;

    // The text drawn: the caption and, on the desktop, the hint's binding ("Close [Esc]").
    std::string Caption() const;
    // The hint's binding alone ("[Esc]"), empty where no hint is shown.
    std::string HintText() const;

protected:
    ButtonFace(Color plain, Color pressed) : color(plain), pressedColor(pressed) {}
    // The caption in `caption` (the button's rectangle r, less a toggle's box); a square or
    // round button's key goes under it.
    void DrawCaption(Canvas& canvas, Rect r, Rect caption) const;
};

class Button : public ButtonFace {
public:
    Button() : ButtonFace({0.32f, 0.21f, 0.12f, 0.92f}, {0.52f, 0.36f, 0.2f, 1}) {}
    ClickOn clickOn = ClickOn::Release;
    bool hasKey = false;
    Key key = Key::Enter;  // keyboard shortcut, when hasKey
    std::string pad;       // an action that presses it, when not empty

    // What a press does: call an operation of a script ...
    Ref<Script> target;
    std::string operation;
    // ... or act on a player option ("toggle") ...
    std::string option;
    // ... or run code.
    std::function<void()> onClick;

    // Runs the button's action now. A fault in the operation is logged, never thrown; a
    // script that is disabled, or on an inactive entity, is not called.
    void Press();
    // False while the script its operation calls is disabled, removed or on an inactive
    // entity: the keyboard and the pad pass it by.
    bool Enabled() const;
    bool LooksPressed() const;
    void Draw(Canvas& canvas) override;
    const char* Kind() const override { return "button"; }

private:
    double flashUntil_ = -1;  // real time until which a key or tap press shows
};

// An on-screen button of the virtual controls: a finger on it holds the virtual button NAME.
class VirtualButton : public ButtonFace {
public:
    VirtualButton() : ButtonFace({1, 1, 1, 0.22f}, {1, 1, 1, 0.5f}) {}
    std::string button;
    std::string pad;  // an action that holds it, when not empty
    void Draw(Canvas& canvas) override;
    const char* Kind() const override { return "vbutton"; }
};

// The on-screen stick. The knob follows the finger within the base's radius; the offset over
// the radius gives the virtual axes "Horizontal" and "Vertical" (up is +1).
class VirtualStick : public Widget {
public:
    Color color{1, 1, 1, 0.16f};
    Color knobColor{1, 1, 1, 0.45f};
    Color tint = Color::White();
    std::string sheet, frame, knobFrame;
    float knobSize = 0.45f;  // knob diameter as a fraction of the base's

    Vec2 knob{};   // the knob's offset from the centre, screen pixels (y down)
    Vec2 axes{};   // Horizontal, Vertical
    bool held = false;

    float Radius() const;  // half the smaller side of the rectangle
    // Moves the knob toward a finger at this screen point; returns the axes it gives.
    Vec2 Track(Vec2 screen);
    void Release();

    // The axes for a knob offset (screen pixels, y down) on a base of this radius:
    // a dead zone in the middle; each axis snaps to exactly -1 or +1 when the knob is pushed
    // (nearly) all the way within 22.5 degrees of that direction; the horizontal axis is 0
    // while the push is within about 11 degrees of straight up or down.
    static Vec2 AxesFor(Vec2 offset, float radius);
    static constexpr float kDeadZone = 0.15f;     // of the radius
    static constexpr float kFullPush = 0.85f;     // of the radius: counts as all the way
    static constexpr float kSnapDegrees = 22.5f;
    static constexpr float kCrossDeadZone = 0.2f; // an axis below this (not snapped) reads 0

    void Draw(Canvas& canvas) override;
    const char* Kind() const override { return "stick"; }
};

}  // namespace draug
