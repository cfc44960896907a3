#include "ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>

#include "content/Reflect.h"
#include "core/Entity.h"
#include "core/Script.h"
#include "core/World.h"
#include "log/Log.h"
#include "render/Sprite.h"
#include "ui/PlayerOptions.h"

namespace draug {

bool ShowBindingHints() {
#ifdef __ANDROID__
    return false;  // touch first: a pad's player there still finds the focus mark
#else
    return true;
#endif
}

namespace {

// Key names as a caption shows them, short where the full name would crowd the button.
std::string ShortKeyName(Key k) {
    switch (k) {
        case Key::Escape: return "Esc";
        case Key::LeftShift: return "Shift";
        case Key::RightShift: return "R Shift";
        case Key::LeftCtrl: return "Ctrl";
        case Key::RightCtrl: return "R Ctrl";
        case Key::Backspace: return "Bksp";
        default: return KeyName(k);
    }
}

}  // namespace

bool TouchControlHidden(const Widget& w) {
#ifdef __ANDROID__
    (void)w;
    return false;
#else
    if (w.GetWorld().GetInput().LastDevice() == InputDevice::Pointer) return false;
    for (const Entity* p = w.GetEntity().Parent(); p; p = p->Parent())
        if (p->GetComponent<Widget>()) return false;  // part of a dialog or a menu
    if (auto* b = dynamic_cast<const Button*>(&w)) return b->clickOn == ClickOn::Press;
    return dynamic_cast<const VirtualButton*>(&w) || dynamic_cast<const VirtualStick*>(&w);
#endif
}

std::string BindingHint(const Input& in, const std::string& action) {
    const Action* a = in.Actions().Find(action);
    // An axis action gets no hint, the same as an unknown name.
    if (!a || a->axis) return "";
    if (in.LastDevice() == InputDevice::Pad) return a->pads.empty() ? "" : std::string("(") + PadButtonName(a->pads.front()) + ")";
    return a->keys.empty() ? "" : "[" + ShortKeyName(a->keys.front()) + "]";
}

namespace {

int DepthOf(const Entity& e) {
    // Counts ancestor entities whether or not they carry a widget; an entity without a parent has
    // depth 0.
    int d = 0;
    for (const Entity* p = e.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Draws a frame of a sheet over the rectangle; false when there is no such picture.
bool DrawArt(Canvas& canvas, const std::string& sheetName, const std::string& frameName, Rect r, Color tint) {
    if (sheetName.empty() || frameName.empty()) return false;
    SpriteSheet* sheet = SpriteLibrary::Get(sheetName);
    if (!sheet) return false;
    const SpriteFrame* frame = sheet->Frame(frameName);
    if (!frame) return false;
    canvas.DrawFrameInRect(*sheet, *frame, r, tint);
    return true;
}

// A filled disc out of horizontal strips (the canvas has no circles).
void FillDisc(Canvas& canvas, Vec2 centre, float radius, Color c) {
    if (radius <= 0) return;
    constexpr int kStrips = 24;
    float h = 2 * radius / kStrips;
    for (int i = 0; i < kStrips; ++i) {
        // The width is taken at the middle of each strip. With radius 48 a strip is 4 high, and
        // the first has y = -46 and half = sqrt(2304 - 2116), about 13.7, so it is 27.4 wide. The
        // max guards the root against a tiny negative from rounding.
        float y = -radius + (i + 0.5f) * h;
        float half = std::sqrt(std::max(0.0f, radius * radius - y * y));
        canvas.FillRect({centre.x - half, centre.y + y - h / 2, 2 * half, h}, c);
    }
}

void OutlineCircle(Canvas& canvas, Vec2 centre, float radius, Color c) {
    constexpr int kSegments = 40;
    constexpr float kStep = 2 * 3.14159265f / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        Vec2 a{centre.x + radius * std::cos(i * kStep), centre.y + radius * std::sin(i * kStep)};
        // The last segment ends at step 40, a full turn, which closes the circle on its starting
        // point.
        Vec2 b{centre.x + radius * std::cos((i + 1) * kStep), centre.y + radius * std::sin((i + 1) * kStep)};
        canvas.Line(a, b, c);
    }
}

void CentredText(const World& world, Canvas& canvas, const std::string& text, Rect r, float size, Color c, bool bold) {
    if (text.empty()) return;
    size *= PlayerOptions::TextScale(world);
    // A caption never runs out of its button: larger text shrinks back to the width it has.
    float wide = canvas.MeasureText(text, size, bold).x;
    if (wide > r.w * 0.94f && wide > 0) size *= r.w * 0.94f / wide;
    canvas.Text(text, {r.x + r.w / 2, r.y + (r.h - size) / 2}, size, c, TextAlign::Center, bold);
}

}  // namespace

// ------------------------------------------------------------------ layout

Rect Widget::ParentRect() const {
    // ScreenRect of the ancestor calls its own ParentRect, so this climbs widget by widget to the
    // root. Entities without a widget are passed over and shift nothing.
    for (const Entity* p = GetEntity().Parent(); p; p = p->Parent())
        if (auto* w = p->GetComponent<Widget>()) return w->ScreenRect();
    // Widgets anchor to the screen's real edges, less the safe area's inset.
    Vec2 s = GetWorld().ScreenSize();
    Vec2 in = GetWorld().SafeAreaInset();
    // The inset comes off both sides: a 1280 by 720 screen with an inset of (40, 0) gives {40, 0,
    // 1200, 720}.
    return {in.x, in.y, s.x - 2 * in.x, s.y - 2 * in.y};
}

Rect Widget::ScreenRect() const {
    Rect parent = ParentRect();
    if (stretch) {
        // A stretched widget at the root (a backdrop, a dimmer) still covers the whole screen.
        bool root = true;
        for (const Entity* p = GetEntity().Parent(); p && root; p = p->Parent()) root = !p->GetComponent<Widget>();
        // For a root widget the parent rectangle is the screen less the inset, which would leave
        // bare strips at the edges, hence the separate answer below.
        if (!root) return parent;
        Vec2 s = GetWorld().ScreenSize();
        return {0, 0, s.x, s.y};
    }
    // The anchor point comes first, then the pivot shifts the rectangle back from it. With a
    // parent of {0, 0, 1280, 720}, anchor (1, 1), offset (-20, -20), size 200 by 60 and pivot (1,
    // 1), the point is (1260, 700) and the top-left corner (1060, 640).
    Vec2 at{parent.x + rect.anchor.x * parent.w + rect.offset.x, parent.y + rect.anchor.y * parent.h + rect.offset.y};
    return {at.x - rect.pivot.x * rect.size.x, at.y - rect.pivot.y * rect.size.y, rect.size.x, rect.size.y};
}

Rect Widget::TouchRect() const {
    Rect r = ScreenRect();
    // Zero is a real margin of none; only a negative value picks the automatic one. A 200 by 60
    // widget then gets 15 on the left and right and, as 4.5 is under the minimum, 12 above and
    // below.
    float mx = touchMargin >= 0 ? touchMargin : std::max(12.0f, 0.075f * r.w);
    float my = touchMargin >= 0 ? touchMargin : std::max(12.0f, 0.075f * r.h);
    return {r.x - mx, r.y - my, r.w + 2 * mx, r.h + 2 * my};
}

void Widget::SetScreenPosition(Vec2 screen) {
    // ScreenRect ignores the offset of a stretched widget, so the flag must go for the new
    // position to count.
    stretch = false;
    Rect parent = ParentRect();
    // Solves ScreenRect's anchor formula for the offset. Anchor and pivot stay as they are, so the
    // widget still moves along if its parent rectangle changes later.
    rect.offset = {screen.x - (parent.x + rect.anchor.x * parent.w), screen.y - (parent.y + rect.anchor.y * parent.h)};
}

namespace {
// The widgets of a world's active entities, sorted when `dirty` is clear.
// What the widget list is sorted by: its order, then parents before children, then age.
std::tuple<int, int, uint64_t> DrawKey(const Widget& w) { return {w.order, DepthOf(w.GetEntity()), w.Serial()}; }

struct WidgetList {
    struct Item {
        std::tuple<int, int, uint64_t> key;
        Widget* widget;
    };
    std::vector<Item> items;
    bool dirty = false;
    // What WidgetsInDrawOrder hands out: the items not being destroyed, made again only when
    // an item came or went, the order changed or one more item is being destroyed (an item
    // stays marked until it is freed, which takes it out).
    std::vector<Widget*> shown;
    bool changed = true;
    size_t destroying = 0;  // items being destroyed when `shown` was made
    uint64_t version = 0;
};
}  // namespace

void Widget::OnActivated() {
    if (listed_) return;
    WidgetList& list = GetWorld().Extension<WidgetList>();
    // The depth of 0 is a placeholder; the dirty mark makes WidgetsInDrawOrder compute the real
    // key before it sorts.
    list.items.push_back({{order, 0, Serial()}, this});
    list.dirty = true;
    listed_ = true;
}

void Widget::OnDeactivated() {
    if (!listed_) return;
    WidgetList& list = GetWorld().Extension<WidgetList>();
    auto& v = list.items;
    v.erase(std::remove_if(v.begin(), v.end(), [this](const WidgetList::Item& i) { return i.widget == this; }), v.end());
    list.changed = true;
    listed_ = false;
}

void Widget::OnTransformShapeChanged() {
    if (listed_) GetWorld().Extension<WidgetList>().dirty = true;
}

// A widget destroyed while still listed would leave a dangling pointer in the world's list.
Widget::~Widget() { OnDeactivated(); }

const std::vector<Widget*>& WidgetsInDrawOrder(const World& world, uint64_t* version) {
    WidgetList& list = world.Extension<WidgetList>();
    size_t destroying = 0;
    for (const auto& i : list.items) {
        if (std::get<0>(i.key) != i.widget->order) list.dirty = true;
        if (i.widget->GetEntity().IsDestroyPending()) ++destroying;
    }
    if (list.dirty) {
        for (auto& i : list.items) i.key = DrawKey(*i.widget);
        std::sort(list.items.begin(), list.items.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
        list.dirty = false;
        list.changed = true;
    }
    if (list.changed || destroying != list.destroying) {
        list.shown.clear();
        for (const auto& i : list.items)
            if (!i.widget->GetEntity().IsDestroyPending()) list.shown.push_back(i.widget);
        list.destroying = destroying;
        list.changed = false;
        ++list.version;
    }
    if (version) *version = list.version;
    return list.shown;
}

// Builds both keys afresh, so it does not depend on the list or its dirty mark.
bool DrawnAbove(const Widget& a, const Widget& b) { return DrawKey(a) > DrawKey(b); }

// ------------------------------------------------------------------ label, panel, slider

void Label::Draw(Canvas& canvas) {
    if (text.empty()) return;
    Rect r = ScreenRect();
    float x = align == TextAlign::Left ? r.x : align == TextAlign::Center ? r.x + r.w / 2 : r.x + r.w;
    float size = fontSize * PlayerOptions::TextScale(GetWorld());
    // A dark shadow under every label keeps it readable over snow and sky alike.
    float drop = std::max(1.0f, std::round(size / 16));
    canvas.Text(text, {x + drop, r.y + (r.h - size) / 2 + drop}, size, Color{0, 0, 0, 0.75f * color.a}, align, bold);
    canvas.Text(text, {x, r.y + (r.h - size) / 2}, size, color, align, bold);
}

void Panel::Draw(Canvas& canvas) {
    Rect r = ScreenRect();
    if (!DrawArt(canvas, sheet, frame, r, tint)) canvas.FillRect(r, color);
}

float Slider::Fraction() const {
    // Avoids dividing by an empty range: with both ends at 5, a value of 5 shows full and 4 shows
    // empty.
    if (!(maxValue > minValue)) return value >= maxValue ? 1.0f : 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float Slider::ValueAt(float screenX) const {
    Rect r = ScreenRect();
    // A bar at x = 100, 200 wide, with a range of 0 to 10 gives 2.5 for a finger at 150. A bar
    // without width gives the minimum.
    float f = r.w > 0 ? std::clamp((screenX - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    return minValue + f * (maxValue - minValue);
}

void Slider::Draw(Canvas& canvas) {
    Rect r = ScreenRect();
    canvas.FillRect(r, background);
    float f = Fraction();
    if (f > 0) canvas.FillRect({r.x, r.y, r.w * f, r.h}, fill);
    if (interactive) {
        // A handle at the end of the fill, a little taller than the bar, easy to see under a thumb.
        float hw = std::max(10.0f, r.h * 0.35f);
        // The handle is centred on the end of the fill, so at either extreme half of it overhangs
        // the bar. On a bar 40 high it is 14 wide and 60 tall, starting 10 above.
        canvas.FillRect({r.x + r.w * f - hw / 2, r.y - r.h * 0.25f, hw, r.h * 1.5f}, Color::White());
    }
}

// ------------------------------------------------------------------ buttons

void Button::Press() {
    World& world = GetWorld();
    flashUntil_ = world.RealTime() + 0.15;
    // Named only when something is logged: a press is often, a log line rare.
    auto where = [this] { return "button '" + GetEntity().Path() + "'"; };
    if (!operation.empty()) {
        Script* s = target.Get();
        if (!s || s->IsRemoved()) {
            Log::Warning(where() + ": the script of its onClick is gone; press ignored");
        } else if (!s->IsLive()) {
            Log::Info(where() + ": " + s->ClassName() + "." + operation + " not called: the script is disabled or its entity inactive");
        } else {
            world.RunHook(s, operation.c_str(), [s, this, &where] {
                if (!InvokeOperation(*s, operation)) Log::Error(where() + ": " + s->ClassName() + " has no operation '" + operation + "'");
            });
        }
    }
    if (!option.empty()) {
        if (PlayerOptions* o = PlayerOptions::Of(world)) o->Toggle(option);
        else Log::Warning(where() + ": no player options to change '" + option + "'");
    }
    if (onClick) {
        try {
            onClick();
        } catch (const std::exception& ex) {
            Log::Error(where() + ": " + ex.what());
        }
    }
}

bool Button::Enabled() const {
    // Only an operation can disable a button; one with just an option or onClick counts as
    // enabled.
    if (operation.empty()) return true;
    const Script* s = target.Get();
    return s && !s->IsRemoved() && s->IsLive();
}

std::string ButtonFace::HintText() const {
    if (hint.empty() || !ShowBindingHints()) return {};
    return BindingHint(GetWorld().GetInput(), hint);
}

std::string ButtonFace::Caption() const {
    std::string h = HintText();
    if (h.empty()) return text;
    return text.empty() ? h : text + "  " + h;
}

// The flash is timed in real time: a press at 10.0 shows until 10.15. The -1 means no press has
// happened yet.
bool Button::LooksPressed() const { return held || (flashUntil_ >= 0 && GetWorld().RealTime() < flashUntil_); }

void Button::Draw(Canvas& canvas) {
    if (TouchControlHidden(*this)) return;
    Rect r = ScreenRect();
    bool down = LooksPressed();
    const std::string& art = down && !pressedFrame.empty() ? pressedFrame : frame;
    Color artTint = down && pressedFrame.empty() ? Color{tint.r * 0.75f, tint.g * 0.75f, tint.b * 0.75f, tint.a} : tint;
    if (!DrawArt(canvas, sheet, art, r, artTint)) {
        canvas.FillRect(r, down ? pressedColor : color);
        canvas.OutlineRect(r, Color{0.85f, 0.7f, 0.45f, 0.9f});
    }
    // A toggle shows its state: a small box at the right, filled while on; its caption is
    // centred in what is left, so a long one does not run into the box.
    Rect caption = r;
    if (!option.empty()) {
        PlayerOptions* o = PlayerOptions::Of(GetWorld());
        float s = std::min(r.h * 0.45f, 28.0f);
        Rect box{r.x + r.w - s - r.h * 0.3f, r.y + (r.h - s) / 2, s, s};
        canvas.OutlineRect(box, textColor);
        if (o && o->Get(option) != 0) canvas.FillRect({box.x + 4, box.y + 4, box.w - 8, box.h - 8}, textColor);
        caption.w = box.x - r.x;
    }
    DrawCaption(canvas, r, caption);
}

void ButtonFace::DrawCaption(Canvas& canvas, Rect r, Rect caption) const {
    // A small square or round button (the pause button's "II", Jump, Attack) keeps its caption
    // at full size: the key goes underneath it instead of squeezing in beside.
    std::string key = r.w < r.h * 1.5f && !text.empty() ? HintText() : std::string{};
    if (!key.empty()) {
        CentredText(GetWorld(), canvas, text, caption, fontSize, textColor, bold);
        // It stands on the scene, not on the button: a dark shadow keeps it readable on snow.
        float small = std::max(14.0f, fontSize * 0.5f);
        Rect under{r.x - r.w / 2, r.y + r.h + 2, r.w * 2, small * 1.2f};
        CentredText(GetWorld(), canvas, key, {under.x + 2, under.y + 2, under.w, under.h}, small, Color{0, 0, 0, 0.8f}, bold);
        CentredText(GetWorld(), canvas, key, under, small, textColor, bold);
        return;
    }
    CentredText(GetWorld(), canvas, Caption(), caption, fontSize, textColor, bold);
}

void VirtualButton::Draw(Canvas& canvas) {
    if (TouchControlHidden(*this)) return;
    Rect r = ScreenRect();
    const std::string& art = held && !pressedFrame.empty() ? pressedFrame : frame;
    Color artTint = held && pressedFrame.empty() ? Color{tint.r, tint.g, tint.b, tint.a * 0.6f} : tint;
    if (!DrawArt(canvas, sheet, art, r, artTint)) {
        Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        float radius = std::min(r.w, r.h) / 2;
        FillDisc(canvas, c, radius, held ? pressedColor : color);
        OutlineCircle(canvas, c, radius, Color{1, 1, 1, 0.6f});
    }
    DrawCaption(canvas, r, r);
}

// ------------------------------------------------------------------ stick

float VirtualStick::Radius() const {
    Rect r = ScreenRect();
    return std::min(r.w, r.h) / 2;
}

Vec2 VirtualStick::AxesFor(Vec2 offset, float radius) {
    if (radius <= 0) return {};
    Vec2 v{offset.x / radius, -offset.y / radius};  // y up
    float m = v.Length();
    if (m < kDeadZone) return {};
    // A finger beyond the rim counts as a full push in its direction, so the length does not
    // exceed 1.
    if (m > 1) {
        v = v * (1 / m);
        m = 1;
    }
    // Angle of the push from straight right, counter-clockwise, in degrees.
    float angle = std::atan2(v.y, v.x) / kDegToRad;
    auto snapsTo = [&](float direction) {
        // remainder gives the shortest way round, so -179 degrees is 1 degree from 180, not 359.
        float d = std::fabs(std::remainder(angle - direction, 360.0f));
        return m >= kFullPush && d <= kSnapDegrees;
    };
    Vec2 out = v;
    // On a radius of 100, an offset of (18, -60) gives (0.18, 0.6), which becomes (0, 0.6): a
    // slightly crooked push up does not drift sideways.
    if (std::fabs(out.x) < kCrossDeadZone) out.x = 0;
    if (std::fabs(out.y) < kCrossDeadZone) out.y = 0;
    // Snapping follows the zeroing and sets only the axis of its direction. An offset of (95, -30)
    // on a radius of 100 is 17.5 degrees off the right and gives (1, 0.3); a full push at 45
    // degrees snaps neither axis.
    if (snapsTo(0)) out.x = 1;
    if (snapsTo(180)) out.x = -1;
    if (snapsTo(90)) out.y = 1;
    if (snapsTo(-90)) out.y = -1;
    return out;
}

Vec2 VirtualStick::Track(Vec2 screen) {
    Rect r = ScreenRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    float radius = Radius();
    Vec2 d = screen - centre;
    float len = d.Length();
    // Only the drawn knob is held at the rim; the axes come from the full offset, which AxesFor
    // limits itself. With radius 60 and a finger 120 to the right, the knob is at (60, 0) and the
    // axes are (1, 0).
    knob = len > radius && len > 0 ? d * (radius / len) : d;
    axes = AxesFor(d, radius);
    held = true;
    return axes;
}

void VirtualStick::Release() {
    // Clears the stick's own state only; virtual axes already written to the input have to be
    // reset by the caller.
    knob = {};
    axes = {};
    held = false;
}

void VirtualStick::Draw(Canvas& canvas) {
    if (TouchControlHidden(*this)) return;
    Rect r = ScreenRect();
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    float radius = Radius();
    if (!DrawArt(canvas, sheet, frame, r, tint)) {
        FillDisc(canvas, c, radius, color);
        OutlineCircle(canvas, c, radius, Color{1, 1, 1, 0.5f});
    }
    float kr = radius * knobSize;
    Rect kn{c.x + knob.x - kr, c.y + knob.y - kr, 2 * kr, 2 * kr};
    Color kt = held ? tint : Color{tint.r, tint.g, tint.b, tint.a * 0.8f};
    Color kc = knobColor;
    if (held) kc.a = std::min(1.0f, kc.a * 1.5f);
    if (!DrawArt(canvas, sheet, knobFrame, kn, kt)) FillDisc(canvas, {c.x + knob.x, c.y + knob.y}, kr, kc);
}

}  // namespace draug
