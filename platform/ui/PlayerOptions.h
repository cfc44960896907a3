#pragma once
// The player's options: music and effects volume and fullscreen, kept in their own file
// beside the profile (<data dir>/options.store), written the same safe way.
//
//   "MusicVolume"    0..100, default 80    the music category's volume, value / 100
//   "EffectsVolume"  0..100, default 100   the effects category's volume, value / 100
//   "Fullscreen"     0 or 1, default 0     handed to the window backend's handler
//   "ScreenShake"    0 or 1, default 1     the camera shakes on hits
//   "HitFlash"       0 or 1, default 1     a hit tints the sprite red for a moment
//   "HitStop"        0 or 1, default 1     a hit slows the game down for a moment
//   "LargeText"      0 or 1, default 0     labels and captions drawn a step larger
//   "ControlsHint"   0..7, default 0       the places whose first-visit hint of the controls
//                                          has been seen through (one bit each, the game's own)
// The three effect switches only show or skip the effect: with one off, every timer and
// flag behind it runs as before, so attacks, damage and their timings do not change.
//
// The game creates one at start (RunApp) and hands it to its world (UseIn); the world's are
// PlayerOptions::Of(world), which its option sliders and toggle buttons edit. Every change is
// applied at once to the attached audio device and, for "Fullscreen", to the registered
// handler. Two worlds alive at once each read and edit their own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input/ActionMap.h"
#include "store/SettingsStore.h"

namespace draug {

class AudioDevice;
class Input;
class World;

class PlayerOptions {
public:
    struct Option {
        const char* name;
        int32_t min, max, fallback;
    };
    static const std::vector<Option>& All();
    static const Option* Find(const std::string& name);  // null if there is no such option
    // True for the on/off options ("Fullscreen"), which a button can toggle.
    static bool IsSwitch(const std::string& name);

    // Reads the options kept in `file` (an empty path: in memory only). Values missing from
    // the file take their default; values out of range are clamped (and logged).
    explicit PlayerOptions(std::filesystem::path file);
    ~PlayerOptions();
    PlayerOptions(const PlayerOptions&) = delete;
    PlayerOptions& operator=(const PlayerOptions&) = delete;

    // These become the options of `world`, in place of any it had; they stop being so when
    // they are destroyed, whichever of the two goes first.
    void UseIn(World& world);
    // The options of `world`, or null when it has none or they are gone.
    static PlayerOptions* Of(const World& world);
    // The same, as a handle kept by one that may outlive the options: it reads null once they
    // are gone.
    using Handle = std::shared_ptr<PlayerOptions* const>;
    static Handle HandleOf(const World& world);

    // The value of an option (0 and an error logged for an unknown name).
    int32_t Get(const std::string& name) const;
    // Clamps the value into the option's range, applies it at once and writes the file.
    // With save = false it is applied but not yet written (a slider being dragged); Save()
    // writes it. False for an unknown option or a failed write (the value is kept anyway).
    bool Set(const std::string& name, int32_t value, bool save = true);
    bool Toggle(const std::string& name);  // 0 <-> 1
    bool Save();  // writes every value set with save = false, and retries a failed write

    int32_t MusicVolume() const { return Get("MusicVolume"); }
    int32_t EffectsVolume() const { return Get("EffectsVolume"); }
    bool Fullscreen() const { return Get("Fullscreen") != 0; }
    // Whether an on/off option is on in the world's options, or its default when it has none
    // (a test world, a tool).
    static bool On(const World& world, const std::string& name);
    // The factor on every font size in that world: 1, or a step larger with "LargeText".
    static float TextScale(const World& world);

    // Applies both volumes to the device now and after every change; null detaches.
    void AttachAudio(AudioDevice* device);
    // The window backend's fullscreen switch, called with the new value whenever "Fullscreen"
    // changes (a toggle button, F11 through Set). Not called on registration: the backend
    // reads Fullscreen() when it opens the window.
    void SetFullscreenHandler(std::function<void(bool)> handler) { fullscreen_ = std::move(handler); }

    // ---- Bindings of the player's actions (input/ActionMap.h), kept in the same file.
    // Lays the player's changes over `defaults` (the content's map), hands the result to
    // `input` (may be null) and keeps handing it every change.
    void AttachInput(Input* input, ActionMap defaults);
    const ActionMap& Bindings() const { return bindings_; }
    const ActionMap& DefaultBindings() const { return defaultBindings_; }
    // Bind a slot (a button action or an axis direction, "Horizontal+") to one key, or a
    // button action to one pad button, swapping with the slots that had it (ActionMap::BindKey;
    // `tookFrom` receives them), apply it and write the file. False for an unknown slot or a
    // failed write (the binding is kept and applied anyway).
    bool BindKey(const std::string& slot, Key key, std::vector<std::string>* tookFrom = nullptr);
    bool BindPad(const std::string& action, PadButton pad, std::vector<std::string>* tookFrom = nullptr);
    bool ResetBindings();  // back to the defaults, written at once

    const std::filesystem::path& File() const { return store_.File(); }

private:
    void Apply(const std::string& name);
    bool SaveBindings();

    SettingsStore store_;
    std::map<std::string, int32_t> values_;
    std::set<std::string> unsaved_;
    AudioDevice* audio_ = nullptr;
    Input* input_ = nullptr;
    ActionMap defaultBindings_ = ActionMap::Defaults();
    ActionMap bindings_ = ActionMap::Defaults();
    std::function<void(bool)> fullscreen_;
    // Shared with the worlds that use these options; set to null as they are destroyed.
    std::shared_ptr<PlayerOptions*> self_ = std::make_shared<PlayerOptions*>(this);
};

}  // namespace draug
