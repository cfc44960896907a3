/*
 * Turns a JSON list of actions into a lookup of keys and pad buttons, swaps bindings on request,
 * and converts changed bindings to and from store entries. A file or text goes through FromJson
 * and ReadAction into a local map, which is moved to the caller's once the whole list has passed.
 * Key bindings are then handled by slot: KeySlots lists the names and MutableSlotKeys turns a name
 * into the list to edit, while pad lists are reached through the button actions. BindKey and
 * BindPad gather those lists for Swap. ApplyOverrides and Overrides pass them to ReadList and
 * WriteList, which must agree on the entry format.
 */
#include "input/ActionMap.h"

#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "input/Input.h"
#include "io/JsonText.h"
#include "log/Log.h"
#include "store/SettingsStore.h"

namespace draug {
namespace {
using nlohmann::json;

// Indexed by PadButton's value, so the order must follow the enum. The assert below compares the
// lengths, not the order.
const char* kPadNames[] = {"A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftStick", "RightStick"};
static_assert(sizeof kPadNames / sizeof *kPadNames == static_cast<size_t>(PadButton::Count));

// Goes through Parse, not Load: Load checks against Defaults(), whose static is still being built
// while this runs. If the text does not parse, the fault is logged and the map stays empty.
ActionMap MakeDefaults() {
    // content/input/actions.json itself, read in by the build (platform/CMakeLists.txt).
    const char* text =
#include "input/BuiltInActions.inc"
        ;
    ActionMap m;
    std::string error;
    if (!ActionMap::Parse(text, "built-in actions", m, error)) Log::Error(error);
    return m;
}

// The store's entries for one list (the format is in ActionMap.h): "K" the first, "K.2" the
// second and so on, ended by an entry of -1 (or none); "K" = -1 is the default.
std::string ListEntry(const std::string& key, size_t i) { return i == 0 ? key : key + "." + std::to_string(i + 1); }

// A changed list of two keys for "Key.Jump" gives "Key.Jump" = first, "Key.Jump.2" = second,
// "Key.Jump.3" = -1. The closing -1 makes ReadList stop there even if the store still holds
// higher-numbered entries. An empty list is written like a default one, as a single -1.
template <class T>
void WriteList(std::vector<std::pair<std::string, int32_t>>& out, const std::string& key, const std::vector<T>& list, bool isDefault) {
    if (isDefault || list.empty()) {
        out.emplace_back(key, -1);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) out.emplace_back(ListEntry(key, i), static_cast<int32_t>(list[i]));
    out.emplace_back(ListEntry(key, list.size()), -1);
}

// Replaces `list` with the stored one, if any; an entry that names nothing is logged and the
// list stays as it was.
template <class T>
void ReadList(const SettingsStore& store, const std::string& key, int count, const char* what, std::vector<T>& list) {
    // No slot can hold more than every key once: a longer list lost its end.
    const size_t maxEntries = static_cast<size_t>(count);
    // Collected apart from `list`, so that a bad entry halfway through can return with the default
    // whole.
    std::vector<T> stored;
    for (size_t i = 0;; ++i) {
        std::string entry = ListEntry(key, i);
        if (!store.Has(entry)) break;
        int32_t v = store.Get(entry);
        if (v == -1) break;
        // The -1 test comes first, so a full list still passes: with a count of 10, entries 0 to 9
        // are taken and a -1 at index 10 ends the list. Any other value at index 10 rejects the
        // whole list, which also bounds the loop.
        if (v < 0 || v >= count || i == maxEntries) {
            Log::Warning(store.File().string() + ": binding " + entry + " = " + std::to_string(v) +
                         (i == maxEntries ? " is past any list's end" : " names no " + std::string(what)) + ", using the default");
            return;
        }
        // A repeat would outlive a swap that takes the key away, and feed two slots.
        if (std::find(stored.begin(), stored.end(), static_cast<T>(v)) == stored.end()) stored.push_back(static_cast<T>(v));
    }
    // Nothing stored means that the first entry was missing or -1: the default stays.
    if (!stored.empty()) list = std::move(stored);
}

// Takes `value` from every list but `bound`'s and gives a list left empty what `bound` had
// before, less what other lists still use (all of it if nothing is left then).
template <class T>
void Swap(std::vector<std::pair<std::string, std::vector<T>*>> lists, const std::string& bound, T value,
          std::vector<std::string>* tookFrom) {
    // `bound` must be one of the names in `lists`, since `mine` is dereferenced unchecked; BindKey
    // and BindPad make sure of it first.
    std::vector<T>* mine = nullptr;
    for (auto& [name, list] : lists)
        if (name == bound) mine = list;
    // Copied before the overwrite, because these are the values an emptied list takes over. With
    // Jump on Space and Attack on J, binding Jump to J leaves Attack empty, and Attack then gets
    // Space.
    std::vector<T> before = *mine;
    *mine = {value};
    std::vector<std::vector<T>*> emptied;
    for (auto& [name, list] : lists) {
        if (list == mine) continue;
        auto it = std::remove(list->begin(), list->end(), value);  // every time it is listed
        if (it == list->end()) continue;
        list->erase(it, list->end());
        // Reported even if the list still has other entries left.
        if (tookFrom) tookFrom->push_back(name);
        if (list->empty()) emptied.push_back(list);
    }
    if (emptied.empty()) return;
    std::vector<T> free, given;
    for (T v : before) {
        if (v == value) continue;
        given.push_back(v);
        bool used = false;
        // The bound list cannot count as a user here: it now holds just `value`, which was skipped
        // above. Emptied lists have nothing to match either.
        for (auto& [name, list] : lists) used = used || std::find(list->begin(), list->end(), v) != list->end();
        if (!used) free.push_back(v);
    }
    // If two lists were emptied, both get the same entries. `given` is the fallback when other
    // lists still use everything the bound one had; sharing a key is then preferred to having
    // none.
    for (auto* list : emptied) *list = free.empty() ? given : free;
}

std::string Join(const std::vector<std::string>& parts) {
    if (parts.empty()) return "-";
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : " / ") + p;
    return s;
}

}  // namespace

// `b` must be below Count, as the index is not checked.
const char* PadButtonName(PadButton b) { return kPadNames[static_cast<int>(b)]; }

// Matches the exact spelling, case included; `out` is left alone when nothing matches.
bool PadButtonFromName(const std::string& name, PadButton& out) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (name == kPadNames[i]) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

// Parsed once, on the first call, and shared from then on, so the reference can be kept.
const ActionMap& ActionMap::Defaults() {
    static const ActionMap defaults = MakeDefaults();
    return defaults;
}

// Reads the file, then holds it against Defaults(). `out` is assigned last, so a failed load
// leaves the caller's map as it was. Actions beyond the default ones are allowed.
bool ActionMap::Load(const std::filesystem::path& file, ActionMap& out, std::string& error) {
    ActionMap m;
    try {
        if (!FromJson(ReadContentJson(file, file.string()), file.string(), m, error)) return false;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    // Each branch below describes one fault, and a sound action takes the final `continue`. The
    // return at the end of the loop body is therefore reached only with `error` set.
    for (const Action& need : Defaults().Actions()) {
        const Action* a = m.Find(need.name);
        std::string where = file.string() + ": action '" + need.name + "'";
        if (!a) error = where + " is missing (the game reads it)";
        else if (a->axis != need.axis) error = where + (need.axis ? " must be an axis" : " must be a button, not an axis");
        else if (a->keys.empty() || (need.axis && a->negativeKeys.empty()))
            error = where + ": field '" + (need.axis ? (a->keys.empty() ? "positive" : "negative") : "keys") + "': needs a key";
        else if (!need.pads.empty() && a->pads.empty()) error = where + ": field 'pad': needs a pad button";
        else continue;
        return false;
    }
    out = std::move(m);
    return true;
}

// Does not ask for the default actions as Load does, which is what lets MakeDefaults use it.
bool ActionMap::Parse(const std::string& text, const std::string& shown, ActionMap& out, std::string& error) {
    json j;
    if (std::string why; !ParseJsonText(text, j, why)) {
        error = shown + ": " + why;
        return false;
    }
    return FromJson(j, shown, out, error);
}

namespace {

// A list of key names under `field`, if the action has it.
bool ReadKeys(const json& a, const char* field, const std::string& where, std::vector<Key>& into, std::string& error) {
    // A missing field is no error here and leaves the list empty; Load is what insists on keys for
    // the actions the game needs.
    if (!a.contains(field)) return true;
    if (!a[field].is_array()) {
        error = where + ": field '" + field + "': expected a list of key names";
        return false;
    }
    for (const json& k : a[field]) {
        Key key;
        if (!k.is_string() || !KeyFromName(k.get<std::string>(), key)) {
            error = where + ": field '" + field + "': unknown key " + k.dump();
            return false;
        }
        into.push_back(key);
    }
    return true;
}

// The list of pad button names under "pad", if the action has it.
bool ReadPads(const json& a, const std::string& where, std::vector<PadButton>& into, std::string& error) {
    if (!a.contains("pad")) return true;
    if (!a["pad"].is_array()) {
        error = where + ": field 'pad': expected a list of pad button names";
        return false;
    }
    for (const json& p : a["pad"]) {
        PadButton b;
        if (!p.is_string() || !PadButtonFromName(p.get<std::string>(), b)) {
            error = where + ": field 'pad': unknown pad button " + p.dump();
            return false;
        }
        into.push_back(b);
    }
    return true;
}

// One entry of "actions"; `where` names it in an error, `earlier` holds the entries before it.
bool ReadAction(const json& a, std::string where, const ActionMap& earlier, Action& act, std::string& error) {
    // The name must not be empty: NoButtonNamedAsADirection calls back() on it, which is undefined
    // for an empty string.
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty()) {
        error = where + ": needs a \"name\"";
        return false;
    }
    act.name = a["name"].get<std::string>();
    where += " '" + act.name + "'";
    // Names have to be unique, because byName_ holds one index per name and a second action could
    // not be found through it.
    if (earlier.Find(act.name)) {
        error = where + ": the name is taken by an earlier action";
        return false;
    }
    // Checked by hand because value() below throws on a label of another type, and Parse does not
    // catch that.
    if (a.contains("label") && !a["label"].is_string()) {
        error = where + ": field 'label': expected a string";
        return false;
    }
    act.label = a.value("label", act.name);
    // One direction is enough to make an axis at this point; for the default axes Load asks for
    // keys in both.
    act.axis = a.contains("positive") || a.contains("negative");
    // Refuses unknown fields, so that a misspelt "keys" is reported instead of leaving the action
    // silently unbound.
    for (auto& [field, _] : a.items()) {
        static const char* known[] = {"name", "label", "keys", "pad", "positive", "negative", "negativeLabel", "positiveLabel"};
        if (std::find(std::begin(known), std::end(known), field) == std::end(known)) {
            error = where + ": unknown field '" + field + "'";
            return false;
        }
    }
    // Keeps `pads` empty for every axis, which ButtonsOfPad relies on.
    if (act.axis && (a.contains("keys") || a.contains("pad"))) {
        error = where + ": an axis has \"positive\" and \"negative\", not \"keys\" or \"pad\"";
        return false;
    }
    // Needs act.label, set above, for the fallback: an axis labelled "Move" without direction
    // labels gets "Move -" and "Move +". A button gets these too, but SlotLabel does not use them
    // for one.
    for (auto [field, into, fallback] : {std::tuple{"negativeLabel", &act.negativeLabel, " -"}, std::tuple{"positiveLabel", &act.positiveLabel, " +"}}) {
        if (!a.contains(field)) {
            *into = act.label + fallback;
            continue;
        }
        if (!act.axis || !a[field].is_string()) {
            error = where + ": field '" + field + "': " + (act.axis ? "expected a string" : "only an axis has direction labels");
            return false;
        }
        *into = a[field].get<std::string>();
    }
    // An axis's positive keys share `keys` with a button's. For a button "negative" is absent, so
    // that call passes and adds nothing. The && stops at the first fault and keeps its message.
    return ReadKeys(a, act.axis ? "positive" : "keys", where, act.keys, error) &&
           ReadKeys(a, "negative", where, act.negativeKeys, error) && ReadPads(a, where, act.pads, error);
}

// A binding slot names a button or an axis's direction ("Horizontal+"), so no button may
// take a direction's name: the player's rebinding of the one would go to the other.
bool NoButtonNamedAsADirection(const ActionMap& m, const std::string& shown, std::string& error) {
    // Runs over the finished map, since the axis may be listed after the clashing name. With an
    // axis "Run", an action "Run+" is refused: MutableSlotKeys tries the full name first and would
    // never reach the axis's direction.
    const std::vector<Action>& actions = m.Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        const std::string& name = actions[i].name;
        const char sign = name.back();
        if (name.size() < 2 || (sign != '-' && sign != '+')) continue;
        const Action* axis = m.Find(name.substr(0, name.size() - 1));
        if (!axis || !axis->axis) continue;
        error = shown + ": actions[" + std::to_string(i) + "] '" + name + "': the name is a direction of the axis '" + axis->name + "'";
        return false;
    }
    return true;
}

}  // namespace

bool ActionMap::FromJson(const json& j, const std::string& shown, ActionMap& out, std::string& error) {
    if (!j.is_object() || !j.contains("actions") || !j["actions"].is_array()) {
        error = shown + ": expected {\"actions\": [...]}";
        return false;
    }
    ActionMap m;
    for (size_t i = 0; i < j["actions"].size(); ++i) {
        Action act;
        if (!ReadAction(j["actions"][i], shown + ": actions[" + std::to_string(i) + "]", m, act, error)) return false;
        // The index is the size before the push, and the name must be read before `act` is moved
        // from on the next line.
        m.byName_.emplace(act.name, m.actions_.size());
        m.actions_.push_back(std::move(act));
    }
    if (!NoButtonNamedAsADirection(m, shown, error)) return false;
    out = std::move(m);
    return true;
}

// The pointer goes into actions_, so it is good only until the map is assigned over or destroyed.
const Action* ActionMap::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &actions_[it->second];
}

Action* ActionMap::FindMutable(const std::string& name) { return const_cast<Action*>(Find(name)); }

// Axes are skipped because their `keys` are a direction's, not a button's.
std::vector<std::string> ActionMap::ButtonsOfKey(Key k) const {
    std::vector<std::string> out;
    for (const Action& a : actions_)
        if (!a.axis && std::find(a.keys.begin(), a.keys.end(), k) != a.keys.end()) out.push_back(a.name);
    return out;
}

std::vector<std::string> ActionMap::ButtonsOfPad(PadButton b) const {
    std::vector<std::string> out;
    for (const Action& a : actions_)
        if (std::find(a.pads.begin(), a.pads.end(), b) != a.pads.end()) out.push_back(a.name);
    return out;
}

// Each name given here must resolve in MutableSlotKeys, as ApplyOverrides and Overrides
// dereference the result unchecked.
std::vector<std::string> ActionMap::KeySlots() const {
    std::vector<std::string> out;
    for (const Action& a : actions_) {
        if (!a.axis) {
            out.push_back(a.name);
            continue;
        }
        out.push_back(a.name + "-");
        out.push_back(a.name + "+");
    }
    return out;
}

// The full name is tried first, then the name without its sign. "Horizontal-" matches no action,
// so "Horizontal" is looked up and, being an axis, yields its negative keys. Plain "Horizontal"
// gives null because it does not say which direction.
std::vector<Key>* ActionMap::MutableSlotKeys(const std::string& slot) {
    if (Action* a = FindMutable(slot)) return a->axis ? nullptr : &a->keys;
    if (slot.size() < 2) return nullptr;
    char sign = slot.back();
    Action* a = FindMutable(slot.substr(0, slot.size() - 1));
    if (!a || !a->axis || (sign != '-' && sign != '+')) return nullptr;
    return sign == '-' ? &a->negativeKeys : &a->keys;
}

// The cast lets both versions share one lookup, which changes nothing itself; the returned pointer
// is const again.
const std::vector<Key>* ActionMap::SlotKeys(const std::string& slot) const {
    return const_cast<ActionMap*>(this)->MutableSlotKeys(slot);
}

std::string ActionMap::SlotLabel(const std::string& slot) const {
    if (const Action* a = Find(slot)) return a->label;
    if (!SlotKeys(slot)) return slot;
    // Cannot be null: the slot has keys but is no action's full name, so it must be an axis's name
    // plus a sign.
    const Action* a = Find(slot.substr(0, slot.size() - 1));
    return slot.back() == '-' ? a->negativeLabel : a->positiveLabel;
}

// The slot is checked before anything changes, so false means the map is untouched. The lists
// handed to Swap point into actions_, which neither grows nor shrinks meanwhile.
bool ActionMap::BindKey(const std::string& slot, Key key, std::vector<std::string>* tookFrom) {
    if (!SlotKeys(slot)) return false;
    std::vector<std::pair<std::string, std::vector<Key>*>> lists;
    for (const std::string& s : KeySlots()) lists.emplace_back(s, MutableSlotKeys(s));
    Swap(lists, slot, key, tookFrom);
    return true;
}

// The lists hold button actions alone, so an axis has to be refused here or Swap would not find
// it.
bool ActionMap::BindPad(const std::string& action, PadButton pad, std::vector<std::string>* tookFrom) {
    Action* a = FindMutable(action);
    if (!a || a->axis) return false;
    std::vector<std::pair<std::string, std::vector<PadButton>*>> lists;
    for (Action& b : actions_)
        if (!b.axis) lists.emplace_back(b.name, &b.pads);
    Swap(lists, action, pad, tookFrom);
    return true;
}

// Each list is read on its own, without swapping, so stored bindings come back just as they were
// saved. A slot with no entry keeps what this map has now, so call it on the defaults to get the
// player's map.
void ActionMap::ApplyOverrides(const SettingsStore& store) {
    for (const std::string& slot : KeySlots()) ReadList(store, "Key." + slot, static_cast<int>(Key::Count), "key", *MutableSlotKeys(slot));
    for (Action& a : actions_)
        if (!a.axis) ReadList(store, "Pad." + a.name, static_cast<int>(PadButton::Count), "pad button", a.pads);
}

std::vector<std::pair<std::string, int32_t>> ActionMap::Overrides(const ActionMap& defaults) const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const std::string& slot : KeySlots()) {
        const std::vector<Key>* d = defaults.SlotKeys(slot);
        // The comparison minds the order: the same two keys the other way round count as a change.
        // A slot the defaults lack is written out in full.
        WriteList(out, "Key." + slot, *SlotKeys(slot), d && *d == *SlotKeys(slot));
    }
    for (const Action& a : actions_) {
        if (a.axis) continue;
        const Action* d = defaults.Find(a.name);
        WriteList(out, "Pad." + a.name, a.pads, d && d->pads == a.pads);
    }
    return out;
}

std::string ActionMap::KeysText(const std::string& slot) const {
    std::vector<std::string> parts;
    if (const Action* a = Find(slot)) {
        // A button has no negative keys, so the two loops serve both kinds; an axis on A and D
        // reads "A / D", negative first. An unknown slot ends up as "-".
        for (Key k : a->negativeKeys) parts.push_back(KeyName(k));
        for (Key k : a->keys) parts.push_back(KeyName(k));
    } else if (const std::vector<Key>* keys = SlotKeys(slot)) {
        for (Key k : *keys) parts.push_back(KeyName(k));
    }
    return Join(parts);
}

std::string ActionMap::PadText(const std::string& action) const {
    std::vector<std::string> parts;
    if (const Action* a = Find(action)) {
        // Fixed text, since an axis has no pad list to show.
        if (a->axis) return "stick / d-pad";
        for (PadButton b : a->pads) parts.push_back(PadButtonName(b));
    }
    return Join(parts);
}

}  // namespace draug
