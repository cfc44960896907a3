#pragma once
// The bindings of the player's actions: which keys and gamepad buttons feed each named button
// ("Jump", "Attack", "Fire3", "Escape", "Submit") and which keys drive each axis
// ("Horizontal", "Vertical"). Scripts keep reading the names; only what feeds them changes.
//
// A binding slot is what one key binding sets: a button action ("Jump") or one direction of an
// axis ("Horizontal-" walks left, "Horizontal+" right). Pad buttons bind to button actions
// only; the stick and the d-pad always drive the axes.
//
// The defaults are content (content/input/actions.json, format at the top of that file); the
// player's changes are kept in the options store, by slot:
//   "Key.<slot>"     the slot's first key (the key's number, Key in Input.h)
//   "Pad.<action>"   the action's first pad button (PadButton below)
// -1 (or no entry) means the default. Further keys of a changed slot follow as "Key.<slot>.2",
// "Key.<slot>.3", ..., ended by an entry of -1 (so one key is "Key.Jump" and "Key.Jump.2" = -1);
// a slot keeps more than one key when a swap (below) took one of its several away.
// A key listed twice counts once; a list running on past every key has lost its end and the
// default stays.
//
// Binding a key (or pad button) swaps: the slot gets that key alone, every other slot that had
// the key loses it, and a slot left with none takes over the keys the bound slot had (those no
// other slot uses, if there are any). So no
// key does two things the player did not ask for, and no action (Pause, Confirm) is ever left
// without a key.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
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
    std::string negativeLabel, positiveLabel;  // an axis's directions ("Walk left")
    bool axis = false;
    std::vector<Key> keys;          // a button's keys; an axis's positive keys
    std::vector<Key> negativeKeys;  // an axis's negative keys
    std::vector<PadButton> pads;    // a button's pad buttons (the stick and d-pad drive the axes)
};

class ActionMap {
public:
    // The map a world starts with: the shipped content's own file, built into the engine.
    static const ActionMap& Defaults();
    // Reads a map; on a fault returns false with a message naming the file and the field. The
    // file must also keep every action of Defaults() (the names the game reads) as the same
    // kind, each with a key and, where the default has one, a pad button: a map without them
    // would leave the player no way to pause or confirm.
    static bool Load(const std::filesystem::path& file, ActionMap& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& shownName, ActionMap& out, std::string& error);

    const std::vector<Action>& Actions() const { return actions_; }
    const Action* Find(const std::string& name) const;  // null if there is none

    std::vector<std::string> ButtonsOfKey(Key k) const;
    std::vector<std::string> ButtonsOfPad(PadButton b) const;

    // Every slot keys bind to, in the map's order: a button action, or an axis as "Name-"
    // then "Name+". Pad buttons bind to the button actions among them.
    std::vector<std::string> KeySlots() const;
    // What the player reads for a slot: the action's label, or the direction's.
    std::string SlotLabel(const std::string& slot) const;
    // The keys of a slot; null for one that is not in the map (a plain axis name included).
    const std::vector<Key>* SlotKeys(const std::string& slot) const;

    // Binds a slot to this key (or a button action to this pad button) alone, taking it from
    // every other slot and giving a slot left with nothing the keys this slot had (see above).
    // `tookFrom`, when given, receives the slots that lost it. False for a slot that is not in
    // the map (or, for a pad button, an axis).
    bool BindKey(const std::string& slot, Key key, std::vector<std::string>* tookFrom = nullptr);
    bool BindPad(const std::string& action, PadButton pad, std::vector<std::string>* tookFrom = nullptr);

    // The player's changes kept in `store` laid over this map. A value that names no key or
    // pad button is logged as a warning and the default stays.
    void ApplyOverrides(const SettingsStore& store);
    // What to keep in the store so that ApplyOverrides on `defaults` gives this map again:
    // every slot's "Key." entry and every button action's "Pad." entry, -1 where it is the
    // default's.
    std::vector<std::pair<std::string, int32_t>> Overrides(const ActionMap& defaults) const;

    // "Space", "J / K", "-" : the bindings as a player reads them, for captions. An axis
    // gives both directions' keys, an axis direction ("Horizontal+") its own.
    std::string KeysText(const std::string& slot) const;
    std::string PadText(const std::string& action) const;

private:
    static bool FromJson(const nlohmann::json& j, const std::string& shownName, ActionMap& out, std::string& error);
    Action* FindMutable(const std::string& name);
    std::vector<Key>* MutableSlotKeys(const std::string& slot);
    std::vector<Action> actions_;
    std::unordered_map<std::string, size_t> byName_;  // index into actions_: a large file stays linear
};

}  // namespace draug
