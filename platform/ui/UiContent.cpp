// The "ui" content part (format in ui/Widgets.h) and its --dump output.
#include <algorithm>
#include <initializer_list>
#include <set>

#include "content/Content.h"
#include "core/Script.h"
#include "core/World.h"
#include "input/ActionMap.h"
#include "ui/PlayerOptions.h"
#include "ui/UiFocus.h"
#include "ui/Widgets.h"

namespace draug {
using nlohmann::json;

namespace {

// Reads one "ui" object, marking the keys it uses so that leftovers can be reported.
class UiReader {
public:
    // Only references are kept, so the entity, the JSON and the context must outlive the reader.
    UiReader(Entity& e, const json& j, LoadContext& ctx) : e_(e), j_(j), ctx_(ctx) {}

    // Does not return, which lets the readers below use a value after its check without an else
    // branch.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        ctx_.Fail(&e_, "ui field '" + field + "': " + what);
    }
    const json* Take(const char* key) {
        // The key is marked even when it is absent, and even when the caller drops the result, as
        // Layout does for "type" and "comment". What matters is that the loader knows the key.
        used_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    // Does not mark the key as used; a key that is only asked about here is still reported by
    // CheckAllUsed.
    bool Has(const char* key) const { return j_.contains(key); }

    // A missing key leaves `out` untouched, so the widget's own default stands; the other typed
    // readers work the same way. The limit is inclusive, so callers that must refuse the limit
    // itself test again afterwards.
    void Number(const char* key, float& out, float min = -1e9f) {
        if (const json* v = Take(key)) {
            if (auto e = JsonToFloat(*v, out); !e.empty()) Fail(key, e);
            if (out < min) Fail(key, "must be at least " + std::to_string(min));
        }
    }
    void Integer(const char* key, int& out) {
        if (const json* v = Take(key)) {
            if (auto e = JsonToInt(*v, out); !e.empty()) Fail(key, e);
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Take(key)) {
            if (!v->is_boolean()) Fail(key, "expected true or false, got " + JsonKindName(*v));
            out = v->get<bool>();
        }
    }
    void String(const char* key, std::string& out) {
        if (const json* v = Take(key)) {
            if (!v->is_string()) Fail(key, "expected a string, got " + JsonKindName(*v));
            out = v->get<std::string>();
        }
    }
    void Pair(const char* key, Vec2& out, bool nonNegative = false) {
        if (const json* v = Take(key)) {
            if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
                Fail(key, "expected a list of 2 numbers");
            // Index 0 fills x and index 1 fills y, so [10, 20] gives x = 10 and y = 20.
            for (size_t i = 0; i < 2; ++i)
                if (auto e = JsonToFloat((*v)[i], i == 0 ? out.x : out.y); !e.empty()) Fail(key, e);
            if (nonNegative && (out.x < 0 || out.y < 0)) Fail(key, "must not be negative");
        }
    }
    void Colour(const char* key, Color& out) {
        if (const json* v = Take(key)) {
            if (!v->is_array() || v->size() < 3 || v->size() > 4) Fail(key, "expected a colour, [r, g, b] or [r, g, b, a] from 0 to 1");
            // Alpha starts at 1, so a colour of three parts is opaque: [1, 0.5, 0] becomes (1,
            // 0.5, 0, 1).
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v->size(); ++i) {
                if (!(*v)[i].is_number()) Fail(key, "expected numbers in the colour");
                if (auto e = JsonToFloat((*v)[i], c[i]); !e.empty()) Fail(key, e);
                if (c[i] < 0 || c[i] > 1) Fail(key, "colour parts go from 0 to 1");
            }
            out = {c[0], c[1], c[2], c[3]};
        }
    }
    // Reads the fields common to all widgets, and each loader calls it before its own fields.
    // "touchMargin" is read only when `touch` is set; on a label or panel it stays unmarked and
    // ends as an unknown field.
    void Layout(Widget& w, bool touch) {
        Take("type");
        Take("comment");
        Pair("anchor", w.rect.anchor);
        Pair("offset", w.rect.offset);
        Pair("size", w.rect.size, true);
        Pair("pivot", w.rect.pivot);
        Integer("order", w.order);
        Bool("stretch", w.stretch);
        // The test is for the presence of the key, not its value, so even a "size" equal to the
        // default is refused beside "stretch": true. With "stretch": false the four fields are
        // allowed.
        if (w.stretch)
            for (const char* k : {"anchor", "offset", "size", "pivot"})
                if (Has(k)) Fail(k, "a stretched widget covers its parent; leave out '" + std::string(k) + "'");
        if (touch) Number("touchMargin", w.touchMargin, 0);
    }
    // Must run after the loader, since a key counts as known only once something has taken it. A
    // new field therefore needs a read in its loader, or content that uses it fails to load.
    void CheckAllUsed(const std::string& type) const {
        for (auto& [k, v] : j_.items())
            if (!used_.count(k)) ctx_.Fail(&e_, "ui (" + type + "): unknown field '" + k + "'");
    }

private:
    Entity& e_;
    const json& j_;
    LoadContext& ctx_;
    std::set<std::string> used_;
};

// Paths from a template's entities resolve within the template (the library knows its
// roots); a scene's entities resolve from the roots of the world being built, the scene's own
// before those kept across scenes.
Entity* ResolveScenePath(LoadContext& ctx, World& world, const Entity* from, const std::string& path, const std::string& field) {
    // The context's own lookup goes first, and the search through the world's roots below is only
    // the fallback when it throws.
    try {
        return ctx.ResolvePath(from, path, field);
    } catch (const ContentError&) {
        // Splits at the first slash: "Hud/Pause/Resume" gives first = "Hud" and rest =
        // "Pause/Resume", while "Hud" alone leaves rest empty and means the root itself.
        std::string first = path.substr(0, path.find('/'));
        std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
        // Two passes over the same list: the first sees only roots that belong to the scene, the
        // second only those kept across scenes. A scene root thus wins over a kept one of the same
        // name, whatever their order in the world.
        for (bool kept : {false, true})
            for (auto& e : world.Entities()) {
                if (e->Parent() || e->IsDestroyPending() || e->KeptAcrossScenes() != kept || e->Name() != first) continue;
                if (rest.empty()) return e.get();
                // A root with the right name but without the child does not end the search,
                // because another root may carry the same name and have it.
                if (Entity* c = e->FindChild(rest)) return c;
            }
        // Rethrows the error of the first lookup, so the message is the one the context made for
        // this path and field.
        throw;
    }
}

void ReadFontSize(UiReader& r, float& size) {
    // Number's limit would let 0 through, hence the separate test. It also runs when the field is
    // missing and then looks at the widget's default.
    r.Number("fontSize", size);
    if (size <= 0) r.Fail("fontSize", "must be above 0");
}

// Accepts two forms: an operation on a script of some entity, or the toggling of a player option.
// The option form is settled at once, while the operation form is only parsed here and its target
// is looked up in a deferred step.
void ReadOnClick(Entity& e, Button& b, const json& j, LoadContext& ctx) {
    auto fail = [&](const std::string& what) { ctx.Fail(&e, "ui field 'onClick': " + what); };
    if (!j.is_object()) fail("expected an object, got " + JsonKindName(j));
    auto str = [&](const char* k) {
        auto it = j.find(k);
        if (it == j.end()) fail("missing '" + std::string(k) + "'");
        if (!it->is_string() || it->get<std::string>().empty()) fail("'" + std::string(k) + "' must be a non-empty string");
        return it->get<std::string>();
    };
    // UiReader watches only the top-level keys of "ui", so the keys inside onClick need a check of
    // their own.
    for (auto& [k, v] : j.items())
        if (k != "entity" && k != "script" && k != "operation" && k != "option" && k != "action" && k != "comment")
            fail("unknown field '" + k + "'");
    if (j.contains("option")) {
        if (j.contains("entity") || j.contains("script") || j.contains("operation"))
            fail("either an operation ({\"entity\", \"script\", \"operation\"}) or an option ({\"option\", \"action\"}), not both");
        std::string option = str("option");
        std::string action = str("action");
        if (!PlayerOptions::Find(option)) fail("no player option named '" + option + "'");
        if (action != "toggle") fail("unknown action '" + action + "' (the one action is toggle)");
        if (!PlayerOptions::IsSwitch(option)) fail("option '" + option + "' is not an on/off option and cannot be toggled");
        // Only the option name is kept, as toggle is the one action; `operation` and `target` stay
        // as they were.
        b.option = option;
        return;
    }
    // The option form has returned by now, so an "action" found here has no option to go with.
    if (j.contains("action")) fail("'action' goes with 'option'");
    std::string path = str("entity");
    std::string cls = str("script");
    b.operation = str("operation");
    // The check runs once the whole load exists. A template's LoadContext is gone by then, so
    // the closure keeps what it needs by value and makes a context of its own.
    Entity* self = &e;
    // The closure holds the entity and the button as raw pointers, so both must still exist when
    // the deferred step runs.
    Button* button = &b;
    ContentLibrary* lib = &ctx.Library();
    World* world = &ctx.GetWorld();
    std::string file = ctx.File();
    ctx.Defer([self, button, lib, world, file, path, cls] {
        LoadContext local(*lib, *world, file);
        // Built with the file name copied earlier, so that a failure in the deferred step is still
        // reported against the file that holds the button.
        Entity* target = ResolveScenePath(local, *world, self, path, "ui field 'onClick'");
        Script* s = target->GetScriptByName(cls);
        if (!s) local.Fail(self, "ui field 'onClick': entity '" + target->Path() + "' has no script " + cls);
        if (!HasOperation(*s, button->operation))
            local.Fail(self, "ui field 'onClick': script " + cls + " on '" + target->Path() + "' has no operation '" + button->operation + "'");
        // Set only after the entity, the script and the operation have all been found. Until the
        // deferred step has run, the button has an operation name but no target from this load.
        button->target = s;
    });
}

void ReadArt(UiReader& r, std::string& sheet, std::string& frame, Color& tint) {
    r.String("sheet", sheet);
    r.String("frame", frame);
    r.Colour("tint", tint);
    // Needs `sheet` to be read already, so the order of the reads above matters. A sheet without a
    // frame is accepted.
    if (!frame.empty() && sheet.empty()) r.Fail("frame", "a frame needs a 'sheet'");
}


// A field naming a button action of the bindings ("Submit", "Cancel", ...).
void ReadAction(UiReader& r, const char* key, std::string& out) {
    r.String(key, out);
    // A missing field is fine and keeps the widget's default; only a name written in the content
    // is checked.
    if (!r.Has(key)) return;
    // Checked against the default action map, not the player's bindings, so whether content loads
    // does not depend on what the player has rebound. Axes are refused, as only a button action
    // fits here.
    const Action* a = ActionMap::Defaults().Find(out);
    if (a && !a->axis) return;
    std::string names;
    for (const Action& b : ActionMap::Defaults().Actions())
        if (!b.axis) names += (names.empty() ? "" : ", ") + b.name;
    r.Fail(key, "no button action named '" + out + "' (one of " + names + ")");
}

void ReadFocus(UiReader& r, Widget& w) {
    r.Bool("focusable", w.focusable);
    r.Bool("focusFirst", w.focusFirst);
}

// Shared by "button" and "vbutton", so a field added here becomes valid for both.
void ReadButtonFace(UiReader& r, ButtonFace& w) {
    r.String("text", w.text);
    ReadFontSize(r, w.fontSize);
    r.Bool("bold", w.bold);
    r.Colour("color", w.color);
    r.Colour("pressedColor", w.pressedColor);
    r.Colour("textColor", w.textColor);
    ReadArt(r, w.sheet, w.frame, w.tint);
    r.String("pressedFrame", w.pressedFrame);
    // ReadArt checks only the normal frame; the pressed one comes from the same sheet and needs
    // the same rule.
    if (!w.pressedFrame.empty() && w.sheet.empty()) r.Fail("pressedFrame", "a frame needs a 'sheet'");
    ReadAction(r, "hint", w.hint);
}

// "label": text in one line, aligned left, centred or right.
void LoadLabel(Entity& e, UiReader& r, LoadContext&) {
    auto* w = e.AddComponent<Label>();
    r.Layout(*w, false);
    r.String("text", w->text);
    ReadFontSize(r, w->fontSize);
    r.Colour("color", w->color);
    r.Bool("bold", w->bold);
    // The word is read into a local that starts at the default, so a missing field and "left" take
    // the same path.
    std::string align = "left";
    r.String("align", align);
    if (align == "left") w->align = TextAlign::Left;
    else if (align == "center") w->align = TextAlign::Center;
    else if (align == "right") w->align = TextAlign::Right;
    else r.Fail("align", "expected left, center or right, got '" + align + "'");
}

// "panel": a coloured or pictured rectangle that may take the touches on it.
void LoadPanel(Entity& e, UiReader& r, LoadContext&) {
    auto* w = e.AddComponent<Panel>();
    r.Layout(*w, false);
    r.Colour("color", w->color);
    ReadArt(r, w->sheet, w->frame, w->tint);
    r.Bool("blockTouches", w->blockTouches);
}

// "slider": a bar with a value; one of a player option takes the option's range and value.
void LoadSlider(Entity& e, UiReader& r, LoadContext&) {
    auto* w = e.AddComponent<Slider>();
    r.Layout(*w, true);
    r.String("option", w->option);
    if (!w->option.empty()) {
        const PlayerOptions::Option* o = PlayerOptions::Find(w->option);
        if (!o) r.Fail("option", "no player option named '" + w->option + "'");
        // Refused outright, because the reads further down would otherwise overwrite the range and
        // value taken from the option.
        for (const char* k : {"value", "min", "max"})
            if (r.Has(k)) r.Fail(k, "a slider of an option takes its range and value from the option");
        w->minValue = static_cast<float>(o->min);
        w->maxValue = static_cast<float>(o->max);
        // The table's default comes first and is replaced when the world has options. UseIn must
        // have been called before this load for the player's own value to be picked up here.
        w->value = static_cast<float>(o->fallback);
        if (PlayerOptions* po = PlayerOptions::Of(e.GetWorld())) w->value = static_cast<float>(po->Get(w->option));
        w->interactive = true;
    }
    r.Number("value", w->value);
    r.Number("min", w->minValue);
    r.Number("max", w->maxValue);
    // Equal limits are refused too: min 5 with max 5 fails. The test also covers a file that gives
    // only one limit, which is then compared with the other's default.
    if (!(w->maxValue > w->minValue)) r.Fail("max", "must be above 'min'");
    r.Colour("fill", w->fill);
    r.Colour("background", w->background);
    // Starts from what the widget has now, which is true for an option slider. Leaving the field
    // out therefore passes, and only an explicit false is refused.
    bool interactive = w->interactive;
    r.Bool("interactive", interactive);
    if (!w->option.empty() && !interactive) r.Fail("interactive", "a slider of an option is interactive");
    w->interactive = interactive;
    // The focus fields are read only for a slider the player can move. On a display-only bar
    // "focusable" stays unmarked, and CheckAllUsed rejects it.
    if (interactive) ReadFocus(r, *w);
}

// "button": pressed by a touch, a key, a pad button or menu focus; calls its onClick.
void LoadButton(Entity& e, UiReader& r, LoadContext& ctx) {
    auto* w = e.AddComponent<Button>();
    r.Layout(*w, true);
    ReadButtonFace(r, *w);
    std::string clickOn = "release";
    r.String("clickOn", clickOn);
    if (clickOn == "release") w->clickOn = ClickOn::Release;
    else if (clickOn == "press") w->clickOn = ClickOn::Press;
    else r.Fail("clickOn", "expected release or press, got '" + clickOn + "'");
    std::string key;
    r.String("key", key);
    // `hasKey` records that a key was named, so a button without the field is not tied to whatever
    // `key` holds by default.
    if (r.Has("key")) {
        if (!KeyFromName(key, w->key)) r.Fail("key", "no key named '" + key + "'");
        w->hasKey = true;
    }
    ReadAction(r, "pad", w->pad);
    ReadFocus(r, *w);
    // Taken as raw JSON because it is an object with its own reader; Take still marks it as used.
    const json* onClick = r.Take("onClick");
    if (!onClick) ctx.Fail(&e, "ui field 'onClick': a button needs one");
    ReadOnClick(e, *w, *onClick, ctx);
}

// "stick": the on-screen stick.
void LoadStick(Entity& e, UiReader& r, LoadContext&) {
    auto* w = e.AddComponent<VirtualStick>();
    r.Layout(*w, true);
    r.Colour("color", w->color);
    r.Colour("knobColor", w->knobColor);
    ReadArt(r, w->sheet, w->frame, w->tint);
    r.String("knobFrame", w->knobFrame);
    if (!w->knobFrame.empty() && w->sheet.empty()) r.Fail("knobFrame", "a frame needs a 'sheet'");
    r.Number("knobSize", w->knobSize);
    // Excludes 0 and allows 1, so 0.5 and 1 pass while 1.2 fails.
    if (w->knobSize <= 0 || w->knobSize > 1) r.Fail("knobSize", "expected a fraction above 0, at most 1");
}

// "vbutton": an on-screen button that drives a virtual button of the input.
void LoadVirtualButton(Entity& e, UiReader& r, LoadContext&) {
    auto* w = e.AddComponent<VirtualButton>();
    r.Layout(*w, true);
    r.String("button", w->button);
    // Any non-empty name is accepted and none is looked up, unlike "pad" below, which must name a
    // button action.
    if (w->button.empty()) r.Fail("button", "the virtual button's name is needed (\"Jump\", \"Yes\", ...)");
    ReadButtonFace(r, *w);
    ReadAction(r, "pad", w->pad);
}

// Checks the object and its type, picks the loader from the table, runs it, and only then looks
// for leftover keys.
void LoadUi(Entity& e, const json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail(&e, "ui: expected an object, got " + JsonKindName(j));
    // Asking for the base class finds a widget of any kind, so a second one is refused even if its
    // type differs. DumpUi relies on this, as it writes a single widget per entity.
    if (e.GetComponent<Widget>()) ctx.Fail(&e, "ui: one widget per entity");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) ctx.Fail(&e, "ui field 'type': expected label, panel, slider, button, stick or vbutton");
    const std::string type = typeIt->get<std::string>();
    UiReader r(e, j, ctx);
    using Loader = void (*)(Entity&, UiReader&, LoadContext&);
    // A new widget type needs an entry here and its name in the two error messages that list the
    // types; DumpUi needs a branch if the type has state worth showing.
    static const std::pair<const char*, Loader> kTypes[] = {
        {"label", LoadLabel},
        {"panel", LoadPanel},
        {"slider", LoadSlider},
        {"button", LoadButton},
        {"stick", LoadStick},
        {"vbutton", LoadVirtualButton}};
    auto it = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) { return type == t.first; });
    if (it == std::end(kTypes)) r.Fail("type", "expected label, panel, slider, button, stick or vbutton, got '" + type + "'");
    it->second(e, r, ctx);
    r.CheckAllUsed(type);
}

void DumpUi(const Entity& e, json& out) {
    auto* w = e.GetComponent<Widget>();
    if (!w) return;
    // The dump gives the rectangle as worked out on screen, not the anchor, offset and size from
    // the content.
    Rect r = w->ScreenRect();
    json j = {{"type", w->Kind()}, {"rect", {r.x, r.y, r.w, r.h}}, {"order", w->order}};
    const UiFocus& focus = UiFocus::Of(e.GetWorld());
    // Written for the focused widget alone; "hidden" means it has the focus while the focus is not
    // being shown.
    if (focus.Focused() == w) j["focus"] = focus.Shown() ? "shown" : "hidden";
    // The branches add what is particular to a type. A panel matches none of them and gets only
    // the common fields.
    if (auto* l = dynamic_cast<Label*>(w)) {
        j["text"] = l->text;
    } else if (auto* s = dynamic_cast<Slider*>(w)) {
        j["value"] = s->value;
        j["min"] = s->minValue;
        j["max"] = s->maxValue;
        if (!s->option.empty()) j["option"] = s->option;
    } else if (auto* b = dynamic_cast<Button*>(w)) {
        j["text"] = b->text;
        // A resolved target prints as path, class and operation, for example
        // "Hud/Menu:PauseMenu.Resume". Without one, an option button prints like "option HitStop
        // toggle", and a button with neither gets no "onClick" entry.
        if (Script* t = b->target.Get()) j["onClick"] = t->GetEntity().Path() + ":" + t->ClassName() + "." + b->operation;
        else if (!b->option.empty()) j["onClick"] = "option " + b->option + " toggle";
    } else if (auto* v = dynamic_cast<VirtualButton*>(w)) {
        j["button"] = v->button;
        j["held"] = v->held;
    } else if (auto* st = dynamic_cast<VirtualStick*>(w)) {
        j["axes"] = {st->axes.x, st->axes.y};
    }
    out["ui"] = j;
}

// The initialiser runs during static initialisation and registers the loader and the dumper as a
// side effect, so no other code has to call it; the value itself is not used here.
const bool kUiPart = [] {
    RegisterPart("ui", LoadUi);
    RegisterDumper(DumpUi);
    return true;
}();

}  // namespace
}  // namespace draug
