// What the widgets draw: text where the alignment puts it, held looks, the knob under the finger.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <algorithm>

#include "UiTestSupport.h"

namespace draug::test {
namespace {

// Stands in for the screen: it keeps filled rectangles and texts in the order they are drawn and
// drops sprites, outlines and lines, so a test can ask where a colour or a word ended up.
struct RecordingCanvas : Canvas {
    struct Fill {
        Rect r;
        Color c;
    };
    struct Words {
        std::string text;
        Vec2 at;
        float size;
        TextAlign align;
        Color color;
    };
    std::vector<Fill> fills;
    std::vector<Words> words;
    void DrawFrame(SpriteSheet&, const SpriteFrame&, Vec2, Vec2, float, Color) override {}
    void DrawFrameInRect(SpriteSheet&, const SpriteFrame&, Rect, Color) override {}
    void FillRect(Rect r, Color c) override { fills.push_back({r, c}); }
    void OutlineRect(Rect, Color) override {}
    void Line(Vec2, Vec2, Color) override {}
    void Text(const std::string& t, Vec2 at, float size, Color c, TextAlign align, bool) override { words.push_back({t, at, size, align, c}); }
    // Each character counts as half the text size wide, so layout needs no font and gives the same
    // numbers everywhere: "Play" at size 28 measures 56 by 28.
    Vec2 MeasureText(const std::string& t, float size, bool) override { return {size * 0.5f * t.size(), size}; }
    Vec2 Size() const override { return {1280, 720}; }

    // The box around every fill that passes the test.
    template <class Pred>
    Rect BoundsWhere(Pred pred) const {
        // The limits start inside out, so the first match replaces them all. With no match the
        // width stays at about -2e9, and a negative width is how a test sees that nothing was
        // drawn in a colour.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& f : fills)
            if (pred(f)) {
                x0 = std::min(x0, f.r.x), y0 = std::min(y0, f.r.y);
                x1 = std::max(x1, f.r.x + f.r.w), y1 = std::max(y1, f.r.y + f.r.h);
            }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The colour must match exactly, so a tinted or faded fill is not found.
    Rect BoundsOf(Color c) const {
        return BoundsWhere([&](const Fill& f) { return f.c == c; });
    }
};

TEST(UiDraw, TextHeldLooksAndTheKnobFollowWhatHappens) {
    UiWorld u(R"({"name": "Menu", "scripts": [{"class": "Clicks"}]},
        {"name": "Title", "ui": {"type": "label", "text": "Draugheim", "align": "center", "size": [400, 60]}},
        {"name": "Play", "ui": {"type": "button", "text": "Play", "offset": [0, 150], "size": [200, 80],
                                "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}},
        {"name": "Stick", "ui": {"type": "stick", "anchor": [0, 1], "pivot": [0, 1], "offset": [40, -40], "size": [240, 240]}})");
    ASSERT_TRUE(u.loaded);
    // Each call draws the widgets onto a new canvas and returns it, so the idle picture can still
    // be examined after later input has changed the widgets.
    auto draw = [&] {
        RecordingCanvas c;
        for (Widget* w : WidgetsInDrawOrder(u.w)) w->Draw(c);
        return c;
    };
    auto* play = u.Widget<Button>("Play");
    auto* stick = u.Widget<VirtualStick>("Stick");

    RecordingCanvas idle = draw();
    // The title gives two texts, its shadow and then itself, and the button gives one. The indexes
    // below rely on this drawing order.
    ASSERT_EQ(idle.words.size(), 3u);
    // A label over a dark shadow, 2 px down and right, that keeps it readable on any ground.
    EXPECT_EQ(idle.words[0].text, "Draugheim");
    // The title's text starts at 360 - 32 / 2 = 344, and the shadow adds 2 to both coordinates.
    EXPECT_EQ(idle.words[0].at, (Vec2{642, 346}));
    EXPECT_LT(idle.words[0].color.r + idle.words[0].color.g + idle.words[0].color.b, 0.1f);
    EXPECT_EQ(idle.words[1].text, "Draugheim");
    EXPECT_EQ(idle.words[1].at, (Vec2{640, 344}));  // centred, 32 px text in the middle of the line
    EXPECT_GE(idle.words[2].size, 28) << "readable on a phone";
    EXPECT_LT(idle.BoundsOf(play->pressedColor).w, 0) << "not held: no pressed look";

    // Finger 1 lands on the centre of Play, 360 + 150 = 510. Finger 2 lands 60 right of and 30
    // above the stick's centre at (160, 560), about 67 px out and so well within the radius of
    // 120, where the rim does not hold the knob back.
    u.Frame([](Input& in) {
        in.FingerDown(1, {640, 510});
        in.FingerDown(2, {160 + 60, 560 - 30});
    });
    RecordingCanvas held = draw();
    Rect pressed = held.BoundsOf(play->pressedColor);
    EXPECT_EQ(pressed.x, 540);
    EXPECT_EQ(pressed.w, 200);
    // The knob has no colour of its own to ask for here, so it is found by place: fills in the
    // bottom left corner that are not in the stick's base colour. Play starts at x = 540 and is
    // left out.
    Rect k = held.BoundsWhere([&](const RecordingCanvas::Fill& f) { return f.r.y > 400 && f.r.x < 300 && !(f.c == stick->color); });
    EXPECT_NEAR(k.x + k.w / 2, 220, 1);
    EXPECT_NEAR(k.y + k.h / 2, 530, 1);
}

// On the desktop the on-screen controls of play step aside while the keys or a pad play, and
// come back at the first touch or mouse press; a dialog's buttons and a menu's stay.
TEST(UiDraw, TouchControlsHideWhileKeysOrAPadPlay) {
    UiWorld u(R"({"name": "Menu", "scripts": [{"class": "Clicks"}]},
        {"name": "Stick", "ui": {"type": "stick", "anchor": [0, 1], "pivot": [0, 1], "offset": [40, -40], "size": [200, 200]}},
        {"name": "Jump", "ui": {"type": "vbutton", "button": "Jump", "text": "Jump", "offset": [500, 200], "size": [120, 120]}},
        {"name": "Attack", "ui": {"type": "button", "text": "Attack", "clickOn": "press", "offset": [400, 200], "size": [120, 120],
                                  "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}},
        {"name": "Pause", "ui": {"type": "button", "text": "II", "anchor": [1, 0], "pivot": [1, 0], "size": [72, 72],
                                 "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}},
        {"name": "Dialog", "ui": {"type": "panel", "size": [400, 200]}, "children": [
            {"name": "Yes", "ui": {"type": "vbutton", "button": "Yes", "text": "Yes", "size": [100, 60]}}]})");
    ASSERT_TRUE(u.loaded);
    const Color stickColor = u.Widget<VirtualStick>("Stick")->color;
    // Reduces a drawing to the names of the controls seen in it. A set is enough, since a text
    // drawn twice still means one control. The stick has no text, so a fill in its colour stands
    // for it.
    auto drawn = [&] {
        RecordingCanvas c;
        for (Widget* w : WidgetsInDrawOrder(u.w)) w->Draw(c);
        std::set<std::string> out;
        for (auto& w : c.words) out.insert(w.text);
        for (auto& f : c.fills)
            if (f.c == stickColor) out.insert("stick");
        return out;
    };
    const std::set<std::string> all{"Jump", "Attack", "II", "Yes", "stick"};
    EXPECT_EQ(drawn(), all) << "a fresh start is the pointer's";
    struct Case {
        const char* what;
        std::function<void(Input&)> use;
        bool hidden;
    };
    // The cases share one world and their order matters: each must undo what the one before it
    // did. D and pad A are never let go, so the mouse and the finger have to bring the controls
    // back while those are still held. The point (900, 100) lies on no control.
    for (const Case& c : {Case{"a key", [](Input& in) { in.KeyEvent(Key::D, true); }, true},
                          Case{"a mouse press", [](Input& in) { in.PointerButton({900, 100}, true); }, false},
                          Case{"a pad button", [](Input& in) { in.PadEvent(PadButton::A, true); }, true},
                          Case{"a finger", [](Input& in) { in.FingerDown(3, {900, 100}); }, false}}) {
        u.Frame(c.use);
        std::set<std::string> now = drawn();
        if (c.hidden) {
            // Yes is a virtual button just like Jump, but it stays because it sits in the dialog's
            // panel. II stays too, while Attack, which clicks on press, goes.
            EXPECT_EQ(now, (std::set<std::string>{"II", "Yes"})) << c.what;
        } else {
            EXPECT_EQ(now, all) << c.what;
        }
    }
}

}  // namespace
}  // namespace draug::test
