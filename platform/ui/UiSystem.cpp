/*
 * Turns fingers, taps, named presses, keys and pad buttons into widget actions, once per world
 * frame. A press on a widget becomes a track that ties a finger to that widget until the finger
 * lifts or is lost; Begin, Move and End are its three stages. AfterInput fixes the order: finished
 * tracks end first, then fresh input starts new presses, then held fingers are followed and option
 * sliders refreshed. The working widget list is fetched again after a press, since a press can
 * change what is on screen.
 */
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Registry.h"
#include "input/Input.h"
#include "log/Log.h"
#include "ui/PlayerOptions.h"
#include "ui/UiFocus.h"
#include "ui/Widgets.h"

namespace draug {
namespace {

bool TakesTouches(const Widget* w) {
    if (As<const Button>(w) || As<const VirtualButton>(w) || As<const VirtualStick>(w)) return true;
    if (auto* s = As<const Slider>(w)) return s->interactive;
    return false;
}

bool Blocks(const Widget* w) {
    auto* p = As<const Panel>(w);
    return p && p->BlocksTouches();
}

// The walk starts at the parent, so an entity is not its own ancestor.
bool IsAncestor(const Entity& a, const Entity& of) {
    for (const Entity* e = of.Parent(); e; e = e->Parent())
        if (e == &a) return true;
    return false;
}

// The limit is strict and per axis: 100 and 100.4 are the same point, 100 and 100.5 are not.
bool SamePoint(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f; }

// Keeps a finger press that a widget took from being seen a second time as a tap at the same
// place.
void RemoveTapsAt(Input& in, Vec2 at) {
    auto& taps = in.PendingTaps();
    taps.erase(std::remove_if(taps.begin(), taps.end(), [&](Vec2 t) { return SamePoint(t, at); }), taps.end());
}

// Accepts null, so the result of a Ref can be passed straight in.
bool Usable(const Widget* w) { return w && w->GetEntity().ActiveInHierarchy() && !w->GetEntity().IsDestroyPending(); }

// An option holds whole numbers, so the value is rounded, stored and read back: at 3.6 the option
// is set to 4 and the slider then shows what the option really holds. Drags pass save as false and
// leave the saving to End.
void ApplySlider(Slider& s, float x, bool save) {
    s.value = s.ValueAt(x);
    if (s.option.empty()) return;
    PlayerOptions* o = PlayerOptions::Of(s.GetWorld());
    if (!o) {
        Log::Warning("slider '" + s.GetEntity().Path() + "': no player options to change '" + s.option + "'");
        return;
    }
    o->Set(s.option, static_cast<int32_t>(std::lround(s.value)), save);
    s.value = static_cast<float>(o->Get(s.option));
}

// The initialiser runs for its side effect, registering the factory; the bool only gives it
// something to initialise.
const bool kRegistered = [] {
    AddSystemFactory([](World&) { return std::make_unique<UiSystem>(); });
    return true;
}();

}  // namespace

// Goes from the last drawn widget to the first. The touch rect decides whether a widget is hit at
// all, but one whose screen rect holds the point beats one reached only by its touch margin. With
// A drawn over B and the point in A's margin but inside B, B is returned.
Widget* UiSystem::HitTest(const std::vector<Widget*>& widgets, Vec2 at) const {
    Widget* best = nullptr;
    bool bestInside = false;
    for (size_t i = widgets.size(); i-- > 0;) {
        Widget* w = widgets[i];
        if (!TakesTouches(w) || !w->TouchRect().Contains(at)) continue;
        bool hidden = false;
        // Only blocking panels later in the order can cover w, and a panel does not cover its own
        // descendants.
        for (size_t j = i + 1; j < widgets.size() && !hidden; ++j)
            hidden = Blocks(widgets[j]) && widgets[j]->ScreenRect().Contains(at) && !IsAncestor(widgets[j]->GetEntity(), w->GetEntity());
        if (hidden) continue;
        bool inside = w->ScreenRect().Contains(at);
        if (!best || (inside && !bestInside)) {
            best = w;
            bestInside = inside;
        }
        if (bestInside) break;
    }
    if (best) return best;
    // With no control hit, the topmost blocking panel is returned. Callers then claim the press,
    // though Begin and Tap do nothing with a plain panel, so a touch on its background does not go
    // on to what lies beneath.
    for (size_t i = widgets.size(); i-- > 0;)
        if (Blocks(widgets[i]) && widgets[i]->ScreenRect().Contains(at)) return widgets[i];
    return nullptr;
}

void UiSystem::Begin(World& world, Track& t, Vec2 at) {
    Input& in = world.GetInput();
    Widget* w = t.widget.Get();
    if (auto* b = As<Button>(w)) {
        b->held = true;
        if (b->clickOn == ClickOn::Press) b->Press();
    } else if (auto* v = As<VirtualButton>(w)) {
        v->held = true;
        // The name stays in the track so that End can send the release even when the widget is
        // gone by then.
        t.virtualButton = v->button;
        in.VirtualButtonEvent(v->button, true);
    } else if (auto* s = As<VirtualStick>(w)) {
        t.stick = true;
        Vec2 a = s->Track(at);
        in.SetVirtualAxis("Horizontal", a.x);
        in.SetVirtualAxis("Vertical", a.y);
    } else if (auto* sl = As<Slider>(w)) {
        ApplySlider(*sl, at.x, false);
    }
}

// A button's held flag follows the finger off the widget and back on; the press itself waits for
// End. A virtual button has no branch here, so it stays down wherever the finger slides.
void UiSystem::Move(World& world, Track& t, Vec2 at) {
    Input& in = world.GetInput();
    Widget* w = t.widget.Get();
    if (auto* b = As<Button>(w)) {
        b->held = Usable(b) && b->TouchRect().Contains(at);
    } else if (auto* s = As<VirtualStick>(w)) {
        Vec2 a = s->Track(at);
        in.SetVirtualAxis("Horizontal", a.x);
        in.SetVirtualAxis("Vertical", a.y);
    } else if (auto* sl = As<Slider>(w)) {
        ApplySlider(*sl, at.x, false);
    }
}

// With lifted false the finger or widget was lost: nothing is pressed, and the position is not
// used.
void UiSystem::End(World& world, Track& t, Vec2 at, bool lifted) {
    Input& in = world.GetInput();
    Widget* w = t.widget.Get();
    // The release and the centred axes come from the track, not the widget, so they happen even
    // when w is null.
    if (!t.virtualButton.empty()) in.VirtualButtonEvent(t.virtualButton, false);
    if (t.stick) {
        in.SetVirtualAxis("Horizontal", 0);
        in.SetVirtualAxis("Vertical", 0);
    }
    if (auto* v = As<VirtualButton>(w)) {
        v->held = false;
    } else if (auto* s = As<VirtualStick>(w)) {
        s->Release();
    } else if (auto* b = As<Button>(w)) {
        b->held = false;
        // Sliding off a button before lifting cancels the click.
        if (lifted && b->clickOn == ClickOn::Release && Usable(b) && b->TouchRect().Contains(at)) b->Press();
    } else if (auto* sl = As<Slider>(w)) {
        if (lifted) ApplySlider(*sl, at.x, false);
        // The drag changed the option without saving, so it is saved once here, also when the
        // finger was lost.
        if (PlayerOptions* o = PlayerOptions::Of(world); o && !sl->option.empty()) o->Save();
    }
}

// A whole press in one call, with no track and so no End: a virtual button gets down and up
// together, a slider saves at once, and a button is pressed whatever its clickOn says.
void UiSystem::Tap(World& world, Widget* w, Vec2 at) {
    Input& in = world.GetInput();
    if (auto* b = As<Button>(w)) {
        b->Press();
    } else if (auto* v = As<VirtualButton>(w)) {
        in.VirtualButtonEvent(v->button, true);
        in.VirtualButtonEvent(v->button, false);
    } else if (auto* sl = As<Slider>(w)) {
        ApplySlider(*sl, at.x, true);
    }
}

// Both values must match, so an id used again for a later press does not find the old track.
std::vector<UiSystem::Track>::iterator UiSystem::FindTrack(int64_t finger, uint64_t downFrame) {
    return std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.finger == finger && t.downFrame == downFrame; });
}

void UiSystem::AfterInput(World& world) {
    const uint64_t frame = world.GetInput().Frame();
    // Fresh input arrives once per input frame; a second world frame without new input only
    // follows the fingers.
    const bool fresh = frame != lastInputFrame_;
    lastInputFrame_ = frame;
    std::vector<Widget*>& widgets = widgets_;
    widgets = WidgetsInDrawOrder(world);
    // Lifted fingers come before lost ones: LetGoLost ends a track without pressing, so a finger
    // already out of Fingers() would lose its click if the order were swapped.
    LetGoLifted(world, widgets);
    LetGoLost(world);
    if (fresh) {
        const std::vector<Vec2> fingerTaps = TakeNewFingers(world, widgets);
        TakeTaps(world, widgets, fingerTaps);
        PressNamed(world);
        PressShortcuts(world);
    }
    FollowHeldFingers(world);
    ShowOptions(world);
}

void UiSystem::SortWidgets(const World& world) {
    uint64_t version = 0;
    const std::vector<Widget*>& all = WidgetsInDrawOrder(world, &version);
    // The lists are rebuilt only when the widget version changes, so calling this several times a
    // frame costs little.
    if (version == sortedVersion_) return;
    sortedVersion_ = version;
    buttons_.clear();
    virtualButtons_.clear();
    sliders_.clear();
    for (Widget* w : all) {
        if (auto* b = As<Button>(w)) buttons_.push_back(b);
        else if (auto* v = As<VirtualButton>(w)) virtualButtons_.push_back(v);
        else if (auto* s = As<Slider>(w)) sliders_.push_back(s);
    }
}

void UiSystem::LetGoLifted(World& world, std::vector<Widget*>& widgets) {
    // Fingers lifted: their widgets let go (a button is pressed here, by default).
    for (const Input::Finger& f : world.GetInput().ReleasedFingers()) {
        auto it = FindTrack(f.id, f.downFrame);
        if (it == tracks_.end()) continue;
        // The track is copied and erased before End, because the press may run code that changes
        // tracks_.
        Track t = *it;
        tracks_.erase(it);
        End(world, t, f.position, true);
        widgets = WidgetsInDrawOrder(world);
    }
}

void UiSystem::LetGoLost(World& world) {
    Input& in = world.GetInput();
    // Fingers that are gone without a release we saw, and widgets gone or hidden: a hidden
    // control holds nothing down.
    for (size_t i = 0; i < tracks_.size();) {
        auto& fs = in.Fingers();
        bool down = std::any_of(fs.begin(), fs.end(), [&](const Input::Finger& f) { return f.id == tracks_[i].finger && f.downFrame == tracks_[i].downFrame; });
        if (down && Usable(tracks_[i].widget.Get())) {
            ++i;
            continue;
        }
        Track t = tracks_[i];
        // The next track moves into slot i, so i is not advanced.
        tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
        End(world, t, {}, false);
    }
}

std::vector<Vec2> UiSystem::TakeNewFingers(World& world, std::vector<Widget*>& widgets) {
    Input& in = world.GetInput();
    const uint64_t frame = in.Frame();
    // Fingers that went down in this frame, and those that also came up in it.
    std::vector<Vec2> fingerTaps;
    for (size_t i = 0; i < in.Fingers().size(); ++i) {
        Input::Finger& f = in.Fingers()[i];
        if (f.downFrame != frame) continue;
        // Noted before the claim and hit checks, so TakeTaps also leaves alone the taps of fingers
        // that hit no widget.
        fingerTaps.push_back(f.downPosition);
        if (f.claimed || FindTrack(f.id, f.downFrame) != tracks_.end()) continue;
        Widget* w = HitTest(widgets, f.downPosition);
        if (!w) continue;
        in.ClaimPress(f.id, f.downFrame);
        RemoveTapsAt(in, f.downPosition);
        Vec2 now = f.position;
        Track t{f.id, f.downFrame, w, "", false};
        Begin(world, t, f.downPosition);
        // FollowHeldFingers skips fingers that went down in this frame, so any movement since the
        // touch is applied here.
        if (!SamePoint(now, f.downPosition)) Move(world, t, now);
        tracks_.push_back(t);
        widgets = WidgetsInDrawOrder(world);
    }
    for (const Input::Finger& f : in.ReleasedFingers()) {
        if (f.downFrame != frame) continue;
        fingerTaps.push_back(f.downPosition);
        if (f.claimed) continue;
        Widget* w = HitTest(widgets, f.downPosition);
        if (!w) continue;
        in.ClaimPress(f.id, f.downFrame);
        RemoveTapsAt(in, f.downPosition);
        // This finger is already up, so its track is local and runs from Begin to End at once,
        // without entering tracks_.
        Track t{f.id, f.downFrame, w, "", false};
        Begin(world, t, f.downPosition);
        End(world, t, f.position, true);
        widgets = WidgetsInDrawOrder(world);
    }
    return fingerTaps;
}

void UiSystem::TakeTaps(World& world, std::vector<Widget*>& widgets, const std::vector<Vec2>& fingerTaps) {
    Input& in = world.GetInput();
    // Taps that no finger made: a mouse click through PointerButton, an input script.
    auto& taps = in.PendingTaps();
    for (size_t i = 0; i < taps.size();) {
        Vec2 p = taps[i];
        bool ofFinger = std::any_of(fingerTaps.begin(), fingerTaps.end(), [&](Vec2 q) { return SamePoint(p, q); });
        Widget* w = ofFinger ? nullptr : HitTest(widgets, p);
        // A tap that hits nothing, or that a finger made, stays in the pending list.
        if (!w) {
            ++i;
            continue;
        }
        taps.erase(taps.begin() + static_cast<std::ptrdiff_t>(i));
        if (SamePoint(p, in.PointerPosition())) in.ClaimPress(Input::kNoFinger, 0);
        Tap(world, w, p);
        widgets = WidgetsInDrawOrder(world);
    }
}

void UiSystem::PressNamed(World& world) {
    // Presses by name (input scripts).
    std::vector<std::string> presses;
    // The list is emptied before any press runs, so a name queued by one of these presses waits
    // for the next call.
    presses.swap(world.GetInput().PendingUiPresses());
    for (const std::string& name : presses) {
        Entity* e = world.FindEntity(name);
        Button* b = e ? e->GetComponent<Button>() : nullptr;
        if (!b) {
            // Once a name a scene: an input script may go on pressing a button the game has
            // hidden (a game over), and the log would say it at every press.
            if (missedPresses_.insert(name).second)
                Log::Warning("UI press '" + name + "': no active entity of that name has a button");
            continue;
        }
        // No hit test is made, so a button covered by a panel is still pressed.
        b->Press();
    }
}

void UiSystem::PressShortcuts(World& world) {
    Input& in = world.GetInput();
    // The keyboard and the pad in menus; then the shortcuts, which in an open menu panel
    // are that panel's only.
    UiFocus::Of(world).Update(world);
    // Asked after Update, which may itself have pressed a button that opened or closed a panel.
    Ref<Widget> menu = UiFocus::OpenMenu(world).panel;
    // Fixed before the presses below. If one of them destroys the panel, menu turns null while
    // inMenu stays true, so the remaining shortcuts reach nothing rather than the buttons behind
    // the panel.
    const bool inMenu = menu.Get() != nullptr;
    auto reachable = [&](const Widget* w) { return !inMenu || (menu && IsAncestor(menu->GetEntity(), w->GetEntity())); };
    SortWidgets(world);
    for (VirtualButton* v : virtualButtons_)
        if (!v->pad.empty()) {
            // Only the press needs to be reachable. The release is sent regardless, so a virtual
            // button held as a menu opens does not stay down.
            if (in.GetButtonDown(v->pad) && reachable(v)) in.VirtualButtonEvent(v->button, true);
            else if (in.GetButtonUp(v->pad)) in.VirtualButtonEvent(v->button, false);
        }
    // Only a key or a pad button that went down presses, and a press may take other presses
    // out of the frame (or hide the buttons): the buttons whose shortcut is down are kept
    // safely first, and each is asked again as its turn comes.
    std::vector<Ref<Button>>& shortcuts = shortcuts_;
    shortcuts.clear();
    for (Button* b : buttons_)
        if ((b->hasKey && in.GetKeyDown(b->key)) || (!b->pad.empty() && in.GetButtonDown(b->pad))) shortcuts.emplace_back(b);
    for (auto& ref : shortcuts) {
        Button* b = ref.Get();
        if (!Usable(b) || !reachable(b)) continue;
        if ((b->hasKey && in.GetKeyDown(b->key)) || (!b->pad.empty() && in.GetButtonDown(b->pad))) b->Press();
    }
    shortcuts.clear();
}

void UiSystem::FollowHeldFingers(World& world) {
    Input& in = world.GetInput();
    const uint64_t frame = in.Frame();
    // Fingers held on their widgets.
    for (size_t i = 0; i < tracks_.size(); ++i)
        for (const Input::Finger& f : in.Fingers())
            if (f.id == tracks_[i].finger && f.downFrame == tracks_[i].downFrame && f.downFrame != frame) Move(world, tracks_[i], f.position);
}

void UiSystem::ShowOptions(World& world) {
    // Sliders of options show the option, unless a finger is on them.
    SortWidgets(world);
    // Looked up at the first slider that has an option; without player options the sliders keep
    // their values.
    PlayerOptions* o = nullptr;
    for (Slider* s : sliders_)
        if (!s->option.empty() && (o || (o = PlayerOptions::Of(world)))) {
            bool dragged = std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.widget.Get() == s; });
            if (!dragged) s->value = static_cast<float>(o->Get(s->option));
        }
}

void UiSystem::OnSceneLoaded(World& world) {
    // Lets a missing name be warned about again in the new scene.
    missedPresses_.clear();
    std::vector<Track> tracks;
    // The tracks are moved out first, so End works through a list that nothing else changes.
    // Virtual buttons are released and the stick centred, but no button is clicked.
    tracks.swap(tracks_);
    for (Track& t : tracks) End(world, t, {}, false);
}

}  // namespace draug
