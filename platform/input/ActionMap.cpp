#include "input/ActionMap.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "input/Input.h"
#include "log/Log.h"
#include "store/SettingsStore.h"

namespace draug {
namespace {
using nlohmann::json;

const char* kPadNames[] = {"A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftStick", "RightStick"};
static_assert(sizeof kPadNames / sizeof *kPadNames == static_cast<size_t>(PadButton::Count));

ActionMap MakeDefaults() {
    // Kept the same as content/input/actions.json (a test compares them), so that a world
    // without content (tests, tools) plays with the game's keys.
    const char* text = R"({"actions": [
        {"name": "Horizontal", "label": "Walk", "negative": ["Left", "A"], "positive": ["Right", "D"]},
        {"name": "Vertical", "label": "Crouch / up", "negative": ["Down", "S"], "positive": ["Up", "W"]},
        {"name": "Jump", "label": "Jump", "keys": ["Space", "W", "Up"], "pad": ["A"]},
        {"name": "Attack", "label": "Attack", "keys": ["J"], "pad": ["X"]},
        {"name": "Fire3", "label": "Roll", "keys": ["LeftShift"], "pad": ["B"]},
        {"name": "Escape", "label": "Pause / back", "keys": ["Escape"], "pad": ["Start"]},
        {"name": "Submit", "label": "Confirm", "keys": ["Enter"], "pad": ["Y"]}]})";
    ActionMap m;
    std::string error;
    if (!ActionMap::Parse(text, "built-in actions", m, error)) Log::Error(error);
    return m;
}

std::string Join(const std::vector<std::string>& parts) {
    if (parts.empty()) return "-";
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : " / ") + p;
    return s;
}

}  // namespace

const char* PadButtonName(PadButton b) { return kPadNames[static_cast<int>(b)]; }

bool PadButtonFromName(const std::string& name, PadButton& out) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (name == kPadNames[i]) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

const ActionMap& ActionMap::Defaults() {
    static const ActionMap defaults = MakeDefaults();
    return defaults;
}

bool ActionMap::Load(const std::filesystem::path& file, ActionMap& out, std::string& error) {
    try {
        return FromJson(ReadContentJson(file, file.string()), file.string(), out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool ActionMap::Parse(const std::string& text, const std::string& shown, ActionMap& out, std::string& error) {
    json j;
    try {
        j = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        error = shown + ": bad JSON: " + e.what();
        return false;
    }
    return FromJson(j, shown, out, error);
}

bool ActionMap::FromJson(const json& j, const std::string& shown, ActionMap& out, std::string& error) {
    if (!j.is_object() || !j.contains("actions") || !j["actions"].is_array()) {
        error = shown + ": expected {\"actions\": [...]}";
        return false;
    }
    ActionMap m;
    for (size_t i = 0; i < j["actions"].size(); ++i) {
        const json& a = j["actions"][i];
        std::string where = shown + ": actions[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty()) {
            error = where + ": needs a \"name\"";
            return false;
        }
        Action act;
        act.name = a["name"].get<std::string>();
        where += " '" + act.name + "'";
        if (m.Find(act.name)) {
            error = where + ": the name is taken by an earlier action";
            return false;
        }
        act.label = a.value("label", act.name);
        act.axis = a.contains("positive") || a.contains("negative");
        for (auto& [field, _] : a.items()) {
            static const char* known[] = {"name", "label", "keys", "pad", "positive", "negative"};
            if (std::find(std::begin(known), std::end(known), field) == std::end(known)) {
                error = where + ": unknown field '" + field + "'";
                return false;
            }
        }
        if (act.axis && (a.contains("keys") || a.contains("pad"))) {
            error = where + ": an axis has \"positive\" and \"negative\", not \"keys\" or \"pad\"";
            return false;
        }
        auto keys = [&](const char* field, std::vector<Key>& into) {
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
        };
        if (!keys(act.axis ? "positive" : "keys", act.keys) || !keys("negative", act.negativeKeys)) return false;
        if (a.contains("pad")) {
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
                act.pads.push_back(b);
            }
        }
        m.actions_.push_back(std::move(act));
    }
    out = std::move(m);
    return true;
}

const Action* ActionMap::Find(const std::string& name) const {
    for (const Action& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

Action* ActionMap::FindMutable(const std::string& name) { return const_cast<Action*>(Find(name)); }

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

bool ActionMap::BindKey(const std::string& action, Key key) {
    Action* a = FindMutable(action);
    if (!a || a->axis) return false;
    a->keys = {key};
    return true;
}

bool ActionMap::BindPad(const std::string& action, PadButton pad) {
    Action* a = FindMutable(action);
    if (!a || a->axis) return false;
    a->pads = {pad};
    return true;
}

void ActionMap::ApplyOverrides(const SettingsStore& store) {
    for (Action& a : actions_) {
        if (a.axis) continue;
        for (bool pad : {false, true}) {
            std::string key = (pad ? "Pad." : "Key.") + a.name;
            if (!store.Has(key)) continue;
            int32_t v = store.Get(key);
            if (v == -1) continue;
            int32_t count = pad ? static_cast<int32_t>(PadButton::Count) : static_cast<int32_t>(Key::Count);
            if (v < 0 || v >= count) {
                Log::Warning(store.File().string() + ": binding " + key + " = " + std::to_string(v) + " names no " +
                             (pad ? "pad button" : "key") + ", using the default");
                continue;
            }
            if (pad) a.pads = {static_cast<PadButton>(v)};
            else a.keys = {static_cast<Key>(v)};
        }
    }
}

std::vector<std::pair<std::string, int32_t>> ActionMap::Overrides(const ActionMap& defaults) const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const Action& a : actions_) {
        if (a.axis) continue;
        const Action* d = defaults.Find(a.name);
        bool keyDefault = d && d->keys == a.keys;
        bool padDefault = d && d->pads == a.pads;
        out.emplace_back("Key." + a.name, keyDefault || a.keys.empty() ? -1 : static_cast<int32_t>(a.keys.front()));
        out.emplace_back("Pad." + a.name, padDefault || a.pads.empty() ? -1 : static_cast<int32_t>(a.pads.front()));
    }
    return out;
}

std::string ActionMap::KeysText(const std::string& action) const {
    std::vector<std::string> parts;
    if (const Action* a = Find(action)) {
        for (Key k : a->negativeKeys) parts.push_back(KeyName(k));
        for (Key k : a->keys) parts.push_back(KeyName(k));
    }
    return Join(parts);
}

std::string ActionMap::PadText(const std::string& action) const {
    std::vector<std::string> parts;
    if (const Action* a = Find(action)) {
        if (a->axis) return "stick / d-pad";
        for (PadButton b : a->pads) parts.push_back(PadButtonName(b));
    }
    return Join(parts);
}

}  // namespace draug
