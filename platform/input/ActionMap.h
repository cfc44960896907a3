#pragma once
// The bindings of the player's actions: which keys and gamepad buttons feed each named button
// ("Jump", "Attack", "Fire3", "Escape", "Submit") and which keys drive each axis
// ("Horizontal", "Vertical"). Scripts keep reading the names; only what feeds them changes.
//
// The defaults are content (content/input/actions.json, format at the top of that file); the
// player's changes are kept in the options store, one whole number per changed binding:
//   "Key.<action>"   the one key the action is bound to (the key's number, Key in Input.h)
//   "Pad.<action>"   the one pad button (PadButton below)
// -1 (or no entry) means the default. A binding replaces the action's keys (or pad buttons)
// as a whole. A key may feed several actions: binding one does not take it from another.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace draug {

enum class Key;
class SettingsStore;

// Gamepad buttons by their place on a standard controller. New ones go at the end (stored).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick, Count };
const char* PadButtonName(PadButton b);
bool PadButtonFromName(const std::string& name, PadButton& out);

struct Action {
    std::string name;   // the button or axis the game reads
    std::string label;  // what the player is shown
    bool axis = false;
    std::vector<Key> keys;          // a button's keys; an axis's positive keys
    std::vector<Key> negativeKeys;  // an axis's negative keys
    std::vector<PadButton> pads;    // a button's pad buttons (the stick and d-pad drive the axes)
};

class ActionMap {
public:
    // The map a world starts with, the same as the shipped content's.
    static const ActionMap& Defaults();
    // Reads a map; on a fault returns false with a message naming the file and the field.
    static bool Load(const std::filesystem::path& file, ActionMap& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& shownName, ActionMap& out, std::string& error);

    const std::vector<Action>& Actions() const { return actions_; }
    const Action* Find(const std::string& name) const;  // null if there is none

    std::vector<std::string> ButtonsOfKey(Key k) const;
    std::vector<std::string> ButtonsOfPad(PadButton b) const;

    // Binds a button action to this key (or pad button) alone. False for an unknown action
    // or an axis.
    bool BindKey(const std::string& action, Key key);
    bool BindPad(const std::string& action, PadButton pad);

    // The player's changes kept in `store` laid over this map. A value that names no key or
    // pad button is logged as a warning and the default stays.
    void ApplyOverrides(const SettingsStore& store);
    // What to keep in the store so that ApplyOverrides on `defaults` gives this map again:
    // every button action's "Key."/"Pad." entry, -1 where it is the default's.
    std::vector<std::pair<std::string, int32_t>> Overrides(const ActionMap& defaults) const;

    // "Space", "J / K", "-" : the bindings as a player reads them, for captions.
    std::string KeysText(const std::string& action) const;
    std::string PadText(const std::string& action) const;

private:
    static bool FromJson(const nlohmann::json& j, const std::string& shownName, ActionMap& out, std::string& error);
    Action* FindMutable(const std::string& name);
    std::vector<Action> actions_;
};

}  // namespace draug
