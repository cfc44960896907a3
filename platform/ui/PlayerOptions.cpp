/*
 * Keeps the player's option values in a map filled from the store at construction, and passes a
 * changed value on to the attached audio device or fullscreen handler before it is written. The
 * table in All() is the one source of names, ranges and defaults, and loading, setting and
 * toggling go through it. Changed names gather in unsaved_ until Save() sends them to the store
 * together. Key and pad bindings share that store but skip unsaved_: they go to the input and are
 * written at once. Worlds reach the options through a shared pointer to a pointer, which the
 * destructor sets to null.
 */
#include "ui/PlayerOptions.h"

#include <algorithm>

#include "audio/Audio.h"
#include "core/World.h"
#include "input/Input.h"
#include "log/Log.h"

namespace draug {
namespace {
// A world's options: the handle of those it was given.
struct OptionsSlot {
    PlayerOptions::Handle options;
};
}  // namespace

const std::vector<PlayerOptions::Option>& PlayerOptions::All() {
    static const std::vector<Option> all = {
        {"MusicVolume", 0, 100, 80},
        {"EffectsVolume", 0, 100, 100},
        {"Fullscreen", 0, 1, 0},
        {"ScreenShake", 0, 1, 1},
        {"HitFlash", 0, 1, 1},
        {"HitStop", 0, 1, 1},
        {"LargeText", 0, 1, 0},
        {"ControlsHint", 0, 7, 0},
    };
    return all;
}

const PlayerOptions::Option* PlayerOptions::Find(const std::string& name) {
    // The table is static and const, so a pointer returned from here stays valid for the rest of
    // the program.
    for (const Option& o : All())
        if (name == o.name) return &o;
    return nullptr;
}

bool PlayerOptions::IsSwitch(const std::string& name) {
    const Option* o = Find(name);
    // Decided by the range alone: "ControlsHint" with 0..7 is no switch, though its default is 0.
    return o && o->min == 0 && o->max == 1;
}

PlayerOptions::PlayerOptions(std::filesystem::path file) : store_(std::move(file)) {
    for (const Option& o : All()) {
        int32_t v = store_.Get(o.name, o.fallback);
        // A stored "MusicVolume" of 250 becomes 100 here. The name is not put in unsaved_, so the
        // file keeps 250 until a later change of that option is saved.
        if (v < o.min || v > o.max) {
            int32_t c = std::clamp(v, o.min, o.max);
            Log::Warning(store_.File().string() + ": option " + o.name + " = " + std::to_string(v) + " is out of range, using " + std::to_string(c));
            v = c;
        }
        values_[o.name] = v;
    }
}

// All handles share this one pointer, so a single write makes each of them read null.
PlayerOptions::~PlayerOptions() { *self_ = nullptr; }

void PlayerOptions::UseIn(World& world) { world.Extension<OptionsSlot>().options = self_; }

PlayerOptions::Handle PlayerOptions::HandleOf(const World& world) {
    Handle& h = world.Extension<OptionsSlot>().options;
    // A world without options yields a new handle to null, so callers can dereference without
    // testing the handle first. It is not stored in the world and does not follow a later UseIn.
    return h ? h : std::make_shared<PlayerOptions* const>(nullptr);
}

PlayerOptions* PlayerOptions::Of(const World& world) {
    const Handle& h = world.Extension<OptionsSlot>().options;
    return h ? *h : nullptr;
}

bool PlayerOptions::On(const World& world, const std::string& name) {
    if (PlayerOptions* o = Of(world)) return o->Get(name) != 0;
    const Option* o = Find(name);
    return o && o->fallback != 0;
}

float PlayerOptions::TextScale(const World& world) { return On(world, "LargeText") ? 1.25f : 1.0f; }

int32_t PlayerOptions::Get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) {
        Log::Error("no player option named '" + name + "'");
        return 0;
    }
    return it->second;
}

bool PlayerOptions::Set(const std::string& name, int32_t value, bool save) {
    const Option* o = Find(name);
    if (!o) {
        Log::Error("no player option named '" + name + "'");
        return false;
    }
    value = std::clamp(value, o->min, o->max);
    int32_t& slot = values_[name];
    // Setting the present value again applies and marks nothing, but with save it still reaches
    // Save(), which writes earlier pending changes.
    bool changed = slot != value;
    slot = value;
    if (changed) {
        unsaved_.insert(name);
        Apply(name);
    }
    return save ? Save() : true;
}

bool PlayerOptions::Toggle(const std::string& name) {
    if (!IsSwitch(name)) {
        Log::Error("player option '" + name + "' is not an on/off option");
        return false;
    }
    return Set(name, Get(name) ? 0 : 1);
}

// Every option changed since the last save goes out in one write.
bool PlayerOptions::Save() {
    // With no option pending, the store may still hold values from a failed write, such as
    // bindings, so it gets its retry.
    if (unsaved_.empty()) return store_.Flush();
    std::vector<std::pair<std::string, int32_t>> changed;
    for (const auto& name : unsaved_) changed.emplace_back(name, values_[name]);
    // On failure the names stay in unsaved_, and the next Save() sends them again.
    if (!store_.SetMany(changed)) return false;
    unsaved_.clear();
    return true;
}

void PlayerOptions::AttachInput(Input* input, ActionMap defaults) {
    input_ = input;
    defaultBindings_ = std::move(defaults);
    bindings_ = defaultBindings_;
    bindings_.ApplyOverrides(store_);
    if (input_) input_->SetActions(bindings_);
}

bool PlayerOptions::BindKey(const std::string& slot, Key key, std::vector<std::string>* tookFrom) {
    if (!bindings_.BindKey(slot, key, tookFrom)) {
        Log::Error("no action or axis direction named '" + slot + "' to bind a key to");
        return false;
    }
    return SaveBindings();
}

bool PlayerOptions::BindPad(const std::string& action, PadButton pad, std::vector<std::string>* tookFrom) {
    if (!bindings_.BindPad(action, pad, tookFrom)) {
        Log::Error("no button action named '" + action + "' to bind a pad button to");
        return false;
    }
    return SaveBindings();
}

bool PlayerOptions::ResetBindings() {
    bindings_ = defaultBindings_;
    return SaveBindings();
}

bool PlayerOptions::SaveBindings() {
    // The input gets the new map before the write, so a failed write does not hold back the
    // binding.
    if (input_) input_->SetActions(bindings_);
    return store_.SetMany(bindings_.Overrides(defaultBindings_));
}

void PlayerOptions::AttachAudio(AudioDevice* device) {
    audio_ = device;
    Apply("MusicVolume");
    Apply("EffectsVolume");
}

void PlayerOptions::Apply(const std::string& name) {
    if (name == "MusicVolume" || name == "EffectsVolume") {
        if (!audio_) return;
        SoundCategory c = name == "MusicVolume" ? SoundCategory::Music : SoundCategory::Effects;
        // The stored percentage becomes a factor: 80 gives 0.8.
        audio_->SetCategoryVolume(c, static_cast<float>(values_[name]) / 100.0f);
    } else if (name == "Fullscreen") {
        if (fullscreen_) fullscreen_(values_[name] != 0);
    }
}

}  // namespace draug
