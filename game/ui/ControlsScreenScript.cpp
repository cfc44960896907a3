/*
 * Lets the player rebind keys and pad buttons, one at a time. A row's button calls Choose, which
 * remembers the row and starts capturing input; OnFrame polls for the captured press and gives it
 * to Bind, which changes the player's options. Ways out of a wait go through StopWaiting, which
 * ends the capture, forgets the row and redraws the rows, so a new exit should use it too. The
 * game stands still between Open and Back.
 */
#include "ui/ControlsScreenScript.h"

#include <algorithm>
#include <vector>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"
#include "presentation/SoundManager.h"
#include "progression/MenuScript.h"
#include "progression/StartMenu.h"
#include "ui/ControlsRowScript.h"
#include "ui/PlayerOptions.h"

namespace draug::game {
namespace {
const char* const kKeyPrompt = "Press a key…";
const char* const kPadPrompt = "Press a pad button…";
const char* const kIdle = "Choose a key or a pad button to change it.";
const char* const kCancelled = "Nothing changed.";

// Searches the whole tree below e, parents before their children, so rows may sit inside layout
// groups at any depth.
template <class F>
void ForEachRow(const Entity& e, F&& f) {
    for (Entity* c : e.Children()) {
        if (auto* row = c->GetScript<ControlsRowScript>()) f(*row);
        ForEachRow(*c, f);
    }
}

// " (Attack now J)": where a swapped key went, so the player is not surprised later.
std::string Moved(const std::vector<std::string>& slots, const ActionMap& map, bool pad) {
    // Two slots give " (Attack now J, Jump now K)"; none gives an empty string, with no stray
    // bracket.
    std::string s;
    for (const std::string& slot : slots)
        s += (s.empty() ? " (" : ", ") + map.SlotLabel(slot) + " now " +
             (pad ? map.PadText(slot) : map.KeysText(slot));
    return s.empty() ? s : s + ")";
}
}  // namespace

void ControlsScreenScript::OnBegin() {
    if (auto* menu = GetWorld().FindScript<MenuScript>())
        settingsPanel_ = menu->settingsPanel;
    else if (auto* start = GetWorld().FindScript<StartMenu>())
        settingsPanel_ = start->settingsPanel;
    else
        Log::Error("ControlsScreenScript on '" + GetEntity().Path() +
                   "': no MenuScript or StartMenu in the scene, so Back shows no Settings panel");
    if (!panel) {
        Log::Error("ControlsScreenScript on '" + GetEntity().Path() +
                   "': field 'panel' is not set");
        return;
    }
    const ActionMap& map = GetWorld().GetInput().Actions();
    ForEachRow(*panel, [&](ControlsRowScript& row) {
        // Checked once at the start, so a misspelt slot is told before anyone presses its button.
        if (!map.SlotKeys(row.slot))
            Log::Error("ControlsRowScript on '" + row.GetEntity().Path() +
                       "': field 'slot': no action or axis direction '" + row.slot +
                       "' in the bindings");
    });
}

void ControlsScreenScript::Open() {
    if (!panel) return;
    SoundManager::PlaySound(GetWorld(), "menuOk");
    SetShown(settingsPanel_, false);
    SetShown(panel, true);
    // Read before the stop below, or Back would have only the 0 to restore.
    timeScaleBefore_ = GetWorld().TimeScale();
    GetWorld().SetTimeScale(0);
    if (!PlayerOptions::Of(GetWorld()))
        Log::Warning("Controls screen: there are no player options, so bindings cannot change");
    StopWaiting(kIdle);
}

void ControlsScreenScript::Back() {
    // Ends the capture before the panel goes; the empty text leaves the status line as it is.
    StopWaiting("");
    SoundManager::PlaySound(GetWorld(), "menuCancel");
    SetShown(panel, false);
    SetShown(settingsPanel_, true);
    // Back to Settings as it was: over the pause menu's stillness, or the start menu's.
    GetWorld().SetTimeScale(timeScaleBefore_);
}

void ControlsScreenScript::Reset() {
    PlayerOptions* options = PlayerOptions::Of(GetWorld());
    if (!options) return;
    SoundManager::PlaySound(GetWorld(), "menuOk");
    bool saved = options->ResetBindings();
    // Comes after the reset because it also redraws the rows, which then show the defaults.
    StopWaiting(saved ? "Every binding is back to its default."
                      : "Every binding is back to its default (could not be saved).");
}

void ControlsScreenScript::Choose(ControlsRowScript& row, bool pad) {
    PlayerOptions* options = PlayerOptions::Of(GetWorld());
    if (!options || (pad && !row.padButton)) return;
    SoundManager::PlaySound(GetWorld(), "menuOk");
    // Choosing while another row waits simply replaces it; ShowRows below gives the earlier row
    // its binding text back.
    waitRow_ = &row;
    waitPad_ = pad;
    Input& in = GetWorld().GetInput();
    // The click that chose the button is still a fresh press in this frame; OnFrame compares
    // frames so that it does not cancel the wait it has just begun.
    waitFrame_ = in.Frame();
    in.BeginCapture();
    std::string label = options->Bindings().SlotLabel(row.slot);
    SetStatus(pad ? "Press the pad button for " + label + " (Back cancels)."
                  : "Press the key for " + label + " (Escape cancels).");
    ShowRows();
}

void ControlsScreenScript::OnFrame() {
    if (!Waiting()) return;
    Input& in = GetWorld().GetInput();
    // The panel can be hidden by something other than Back; the wait must not go on holding the
    // input then.
    if (!panel || !panel->ActiveInHierarchy()) {
        StopWaiting("");
        return;
    }
    Input::Captured press;
    if (in.TakeCaptured(press)) {
        Bind(press);
        return;
    }
    // A press elsewhere on the screen lets go; one on another row's button has already
    // started that row's wait in this frame.
    bool pointer = in.PointerPressed();
    // Only a finger that went down in this very frame counts, not one resting on the screen.
    for (const Input::Finger& f : in.Fingers()) pointer = pointer || f.downFrame == in.Frame();
    if (pointer && in.Frame() != waitFrame_) {
        StopWaiting(kCancelled);
        return;
    }
    // Asked for again in each frame that the wait goes on.
    in.HoldCapture();
}

void ControlsScreenScript::Bind(const Input::Captured& press) {
    PlayerOptions* options = PlayerOptions::Of(GetWorld());
    ControlsRowScript* row = waitRow_.Get();
    Input& in = GetWorld().GetInput();
    // A press from the wrong kind of device cancels too: Escape ends a wait for a pad button, and
    // any pad button ends a wait for a key. Escape and the pad's Back can therefore not be bound
    // here.
    bool cancel = press.pad != waitPad_ ||
                  (press.pad ? press.button == PadButton::Back : press.key == Key::Escape);
    if (cancel || !options || !row) {
        StopWaiting(kCancelled);
        return;
    }
    // Refused without ending the wait: waitRow_ stays set and the capture is held for another try.
    if (!press.pad && (press.key == Key::F3 || press.key == Key::F11)) {
        SetStatus(std::string(KeyName(press.key)) +
                  " is the window's own key: press another (Escape cancels).");
        in.HoldCapture();
        return;
    }
    std::vector<std::string> took;
    // `took` receives the slots whose bindings moved to make room, which Moved then names in the
    // status, as in "Jump: K (Attack now J)". A failed save is only mentioned there.
    bool saved = press.pad ? options->BindPad(row->slot, press.button, &took)
                           : options->BindKey(row->slot, press.key, &took);
    const ActionMap& map = options->Bindings();
    std::string status = map.SlotLabel(row->slot) + ": " +
                         (press.pad ? PadButtonName(press.button) : KeyName(press.key)) +
                         Moved(took, map, press.pad) + (saved ? "" : " (could not be saved)");
    SoundManager::PlaySound(GetWorld(), "menuOk");
    StopWaiting(status);
}

void ControlsScreenScript::StopWaiting(const std::string& status) {
    // Also called with no wait under way, as Open does, so the capture is ended only if there is
    // one.
    if (Waiting()) GetWorld().GetInput().EndCapture();
    waitRow_.Reset();
    if (!status.empty()) SetStatus(status);
    ShowRows();
}

void ControlsScreenScript::ShowRows() {
    if (!panel) return;
    PlayerOptions* options = PlayerOptions::Of(GetWorld());
    // Without player options the rows still show the bindings the input is using.
    const ActionMap& map = options ? options->Bindings() : GetWorld().GetInput().Actions();
    ControlsRowScript* waiting = waitRow_.Get();
    ForEachRow(*panel, [&](ControlsRowScript& row) {
        bool mine = &row == waiting;
        // At most one button in the whole panel gets a prompt; an empty string tells the row to
        // show its binding.
        row.Show(map, mine && !waitPad_ ? kKeyPrompt : "", mine && waitPad_ ? kPadPrompt : "");
    });
}

void ControlsScreenScript::SetStatus(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

void ControlsScreenScript::Reflect(Reflector& r) {
    r.Field("panel", panel);
    r.Field("statusText", statusText);
    r.Operation("Open", [this] { Open(); });
    r.Operation("Back", [this] { Back(); });
    r.Operation("Reset", [this] { Reset(); });
}

DRAUG_SCRIPT(ControlsScreenScript);

}  // namespace draug::game
