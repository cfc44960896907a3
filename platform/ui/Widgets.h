#pragma once
// UI widgets in screen space. A widget is a part of an entity ("ui" in content); showing and
// hiding one is activating and deactivating its entity. Layout is in the logical resolution's
// pixels (1280x720), anchored to the screen's edges (or to the parent widget's rectangle):
//   anchor  (0,0) top-left .. (1,1) bottom-right of the screen or parent widget
//   offset  pixels from the anchor point (x right, y down)
//   size    pixels
//   pivot   the point of the widget that sits on anchor+offset, (0,0) top-left .. (1,1)
//
// Content, one "ui" object per entity, by "type":
//   common: "anchor", "offset", "size", "pivot", "order" (higher draws later)
//   "label":   "text", "fontSize", "color", "align" (left|center|right), "bold"
//   "panel":   "color", "sheet", "frame" (a picture stretched over the rectangle, optional)
//   "slider":  "value", "max", "min", "fill", "background", "interactive", "option"
//   "button":  "text", "fontSize", "color", "textColor", "sheet", "frame",
//              "onClick": {"entity": PATH, "script": CLASS, "operation": NAME}
//                 or {"option": NAME, "action": "toggle"}  (a platform option),
//              "key": KEYNAME, "pad": PADBUTTON   (desktop shortcuts)
//   "stick":   the on-screen stick: axes "Horizontal" and "Vertical"
//   "vbutton": an on-screen virtual button: "button": NAME ("Jump", "Yes", "No", ...), "text"
// A button bound to an unknown entity, script or operation fails the load.
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "render/Canvas.h"

namespace draug {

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

    // The rectangle on screen, in logical pixels, after anchoring to the parent widget's
    // rectangle (or the screen).
    Rect ScreenRect() const;
    // Puts the widget's pivot on a screen point (floating health bars).
    void SetScreenPosition(Vec2 screen);
    virtual void Draw(Canvas& canvas) = 0;
};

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
};

class Slider : public Widget {
public:
    float value = 1, minValue = 0, maxValue = 1;
    Color fill{0.8f, 0.12f, 0.12f, 1};
    Color background{0, 0, 0, 0.55f};
    bool interactive = false;
    std::string option;  // a platform option it edits (interactive sliders)
    void SetValue(float v) { value = v; }
    void SetMaxValue(float m) { maxValue = m; }
    float Value() const { return value; }
    float MaxValue() const { return maxValue; }
    // The fraction shown: the value clamped to the slider's range.
    float Fraction() const;
    void Draw(Canvas& canvas) override;
};

class Panel : public Widget {
public:
    Color color{0.1f, 0.08f, 0.06f, 0.85f};
    std::string sheet, frame;
    void Draw(Canvas& canvas) override;
};

}  // namespace draug
