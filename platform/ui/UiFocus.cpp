#include "ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Entity.h"
#include "core/World.h"
#include "input/Input.h"
#include "ui/PlayerOptions.h"
#include "ui/Widgets.h"

namespace draug {
namespace {

bool Focusable(const Widget* w, const Button* b, const Slider* s) {
    if (!w->focusable || !w->GetEntity().ActiveInHierarchy() || w->GetEntity().IsDestroyPending()) return false;
    if (b) return b->clickOn == ClickOn::Release && b->Enabled();
    if (s) return s->interactive;
    return false;
}

// The outermost panel that blocks touches among the widget's ancestors, or null.
Widget* OwningPanel(const Widget* w) {
    Widget* owner = nullptr;
    for (const Entity* p = w->GetEntity().Parent(); p; p = p->Parent())
        if (auto* panel = p->GetComponent<Panel>(); panel && panel->BlocksTouches()) owner = panel;
    return owner;
}

Vec2 Centre(const Widget* w) {
    Rect r = w->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

bool IsBackButton(const Widget* w) {
    auto* b = As<const Button>(w);
    return b && b->pad == "Cancel";
}

}  // namespace

UiFocus& UiFocus::Of(const World& world) { return world.Extension<UiFocus>(); }

const std::vector<UiFocus::Candidate>& UiFocus::Candidates(const World& world) {
    uint64_t version = 0;
    const std::vector<Widget*>& all = WidgetsInDrawOrder(world, &version);
    if (version != candidatesVersion_) {
        candidatesVersion_ = version;
        candidates_.clear();
        for (Widget* w : all) {
            Button* b = As<Button>(w);
            Slider* s = b ? nullptr : As<Slider>(w);
            if (b || s) candidates_.push_back({w, b, s});
        }
    }
    return candidates_;
}

UiFocus::Menu UiFocus::OpenMenu(const World& world) {
    std::vector<std::pair<Widget*, Widget*>> found;  // widget, its panel
    Widget* top = nullptr;
    for (const Candidate& c : Of(world).Candidates(world)) {
        Widget* w = c.widget;
        if (!Focusable(w, c.button, c.slider)) continue;
        Widget* panel = OwningPanel(w);
        found.emplace_back(w, panel);
        if (panel && panel != top && (!top || DrawnAbove(*panel, *top))) top = panel;
    }
    Menu m;
    m.panel = top;
    for (auto& [w, panel] : found)
        if (panel == top) m.items.push_back(w);
    // Reading order: rows by their top edge (a few pixels either way is the same row).
    std::stable_sort(m.items.begin(), m.items.end(), [](const Widget* a, const Widget* b) {
        Rect ra = a->ScreenRect(), rb = b->ScreenRect();
        if (std::fabs(ra.y - rb.y) > 4) return ra.y < rb.y;
        return ra.x < rb.x;
    });
    return m;
}

void UiFocus::Move(World& world, const Menu& menu, Dir d) {
    Widget* from = focused_.Get();
    if (!from) return;
    if (auto* s = As<Slider>(from); s && (d == Left || d == Right)) {
        float step = (s->maxValue - s->minValue) / kSliderSteps;
        float v = std::clamp(s->value + (d == Right ? step : -step), s->minValue, s->maxValue);
        if (s->option.empty()) {
            s->value = v;
        } else if (PlayerOptions* o = PlayerOptions::Of(world)) {
            o->Set(s->option, static_cast<int32_t>(std::lround(v)), true);
            s->value = static_cast<float>(o->Get(s->option));
        }
        return;
    }
    (void)world;
    const Vec2 dir = d == Up ? Vec2{0, -1} : d == Down ? Vec2{0, 1} : d == Left ? Vec2{-1, 0} : Vec2{1, 0};
    auto best = [&](Vec2 origin) {
        Widget* pick = nullptr;
        float pickScore = std::numeric_limits<float>::max();
        for (Widget* w : menu.items) {
            if (w == from) continue;
            Vec2 delta = Centre(w) - origin;
            float along = delta.x * dir.x + delta.y * dir.y;
            if (along < 1) continue;
            float cross = std::fabs(delta.x * dir.y - delta.y * dir.x);
            float score = along + 2 * cross;
            if (score < pickScore) {
                pickScore = score;
                pick = w;
            }
        }
        return pick;
    };
    Widget* next = best(Centre(from));
    // Up and down wrap round: the search starts again from far beyond the other end.
    if (!next && (d == Up || d == Down)) next = best(Centre(from) - dir * 100000.0f);
    if (next) focused_ = next;
}

void UiFocus::Update(World& world) {
    Input& in = world.GetInput();
    const bool wasShown = shown_;
    shown_ = in.LastDevice() != InputDevice::Pointer;
    Menu menu = OpenMenu(world);

    const float h = in.MenuAxisRaw("Horizontal"), v = in.MenuAxisRaw("Vertical");
    in.SetAxesTakenByMenu(menu.panel != nullptr);
    const Dir now = v > 0 ? Up : v < 0 ? Down : h < 0 ? Left : h > 0 ? Right : None;
    const double t = world.RealTime();

    const bool menuChanged = panel_.Get() != menu.panel || hadPanel_ != (menu.panel != nullptr);
    panel_ = menu.panel;
    hadPanel_ = menu.panel != nullptr;
    Widget* current = focused_.Get();
    if (menuChanged || !current || std::find(menu.items.begin(), menu.items.end(), current) == menu.items.end()) {
        Widget* first = nullptr;
        for (Widget* w : menu.items)
            if (w->focusFirst) {
                first = w;
                break;
            }
        if (!first && !menu.items.empty()) first = menu.items.front();
        focused_ = first;
        if (menuChanged) {
            dir_ = now;  // a key still held from play does not move the new menu's focus
            stale_ = now != None;
        }
    }
    if (menu.items.empty()) {
        dir_ = now;
        stale_ = now != None;
        return;
    }

    // A direction pressed and let go again within one frame (a quick tap) is held by nothing
    // now, yet it is a press: it moves once.
    const float th = in.MenuAxisPressed("Horizontal"), tv = in.MenuAxisPressed("Vertical");
    const Dir tapped = tv > 0 ? Up : tv < 0 ? Down : th < 0 ? Left : th > 0 ? Right : None;
    if (now != dir_) {
        dir_ = now;
        stale_ = false;
        nextRepeat_ = t + kRepeatDelay;
        if (now != None && wasShown) Move(world, menu, now);
        else if (now == None && tapped != None && wasShown) Move(world, menu, tapped);
    } else if (now != None && !stale_ && t >= nextRepeat_) {
        nextRepeat_ = t + kRepeatEvery;
        Move(world, menu, now);
    } else if (now == None && tapped != None && wasShown) {
        Move(world, menu, tapped);
    }

    // One press that feeds both (a pad button the player bound to Pause as well as Confirm)
    // confirms.
    const bool submit = in.GetButtonDown("Submit");
    const bool back = menu.panel && (in.GetButtonDown("Cancel") || in.GetButtonDown("Escape"));
    // The menu's press is not also play's: pad A does not jump as it confirms, nor B roll as
    // it goes back.
    if (submit || back)
        for (const Action& a : in.Actions().Actions())
            if (!a.axis) in.ConsumeButtonDown(a.name);
    if (submit) {
        if (auto* b = As<Button>(focused_.Get())) b->Press();
    }
    if (back) {
        if (submit) return;
        for (Widget* w : menu.items)
            if (IsBackButton(w)) {
                static_cast<Button*>(w)->Press();
                break;
            }
    }
}

void DrawFocusMark(Canvas& canvas, const Widget& w) {
    Rect r = w.ScreenRect();
    canvas.FillRect(r, Color{1, 0.95f, 0.7f, 0.14f});
    // A thick gold frame just outside the widget, dark on its outer edge so it reads on light
    // panels too.
    for (int i = 2; i <= 6; ++i) {
        float g = static_cast<float>(i);
        Color c = i == 6 ? Color{0.1f, 0.05f, 0, 0.85f} : Color{1, 0.82f, 0.25f, 1};
        canvas.OutlineRect({r.x - g, r.y - g, r.w + 2 * g, r.h + 2 * g}, c);
    }
}

}  // namespace draug
