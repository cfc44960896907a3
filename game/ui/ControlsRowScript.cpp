/*
 * Passes a press on the row's key or pad button up to the screen that owns the wait, and writes
 * the texts that screen hands back down.
 */
#include "ui/ControlsRowScript.h"

#include "core/ScriptRegistry.h"
#include "input/ActionMap.h"
#include "log/Log.h"
#include "ui/ControlsScreenScript.h"

namespace draug::game {

void ControlsRowScript::ChooseKey() { Choose(false); }

void ControlsRowScript::ChoosePad() { Choose(true); }

void ControlsRowScript::Choose(bool pad) {
    // Looked up at each press, so the row holds no reference to the screen.
    if (auto* screen = GetEntity().GetScriptInParent<ControlsScreenScript>())
        screen->Choose(*this, pad);
    else
        Log::Error("ControlsRowScript on '" + GetEntity().Path() +
                   "': no ControlsScreenScript above it");
}

void ControlsRowScript::Show(const ActionMap& map, const std::string& keyPrompt,
                             const std::string& padPrompt) {
    if (nameText) nameText->SetText(map.SlotLabel(slot));
    // An empty prompt means the screen is not waiting on this button, so it shows its current
    // binding.
    if (keyButton) keyButton->text = keyPrompt.empty() ? map.KeysText(slot) : keyPrompt;
    // Axis rows have no pad button, hence the test.
    if (padButton) padButton->text = padPrompt.empty() ? map.PadText(slot) : padPrompt;
}

void ControlsRowScript::Reflect(Reflector& r) {
    r.Field("slot", slot);
    r.Field("nameText", nameText);
    r.Field("keyButton", keyButton);
    r.Field("padButton", padButton);
    r.Operation("ChooseKey", [this] { ChooseKey(); });
    r.Operation("ChoosePad", [this] { ChoosePad(); });
}

DRAUG_SCRIPT(ControlsRowScript);

}  // namespace draug::game
