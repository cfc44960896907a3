/*
 * Checks the store each frame until it reports a problem, then shows one message and starts the
 * wait that hides it.
 */
#include "progression/SaveNoticeScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "store/SettingsStore.h"

namespace draug::game {

void SaveNoticeScript::OnFrame() {
    if (shown_) return;
    const SettingsStore& store = GetWorld().Store();
    if (store.CanSave() && !store.Unsaved()) return;
    // Raised before the label is looked up, so a missing label also ends the checks.
    shown_ = true;
    Label* label = noticeText.Get();
    if (!label) return;
    label->SetText(store.CanSave() ? "Progress cannot be saved right now" : "Progress could not be read: nothing will be saved");
    label->GetEntity().SetActive(true);
    Start(HideLater());
}

Sequence SaveNoticeScript::HideLater() {
    co_await Wait(showTime);
    // Looked up again, as the label may be gone after the wait.
    if (Label* label = noticeText.Get()) label->GetEntity().SetActive(false);
}

void SaveNoticeScript::Reflect(Reflector& r) {
    r.Field("noticeText", noticeText);
    r.Field("showTime", showTime);
}

DRAUG_SCRIPT(SaveNoticeScript);

}  // namespace draug::game
