/*
 * Handlers for the menu's three buttons, published by name in Reflect; each acts on the world at
 * once, and the script keeps no state between them.
 */
#include "progression/StartMenu.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void StartMenu::PlayGame() { GetWorld().LoadScene("Longhouse_2"); }

void StartMenu::ShowSettingsPanel() {
    SoundManager::PlaySound(GetWorld(), "menuOk");
    SetShown(settingsPanel, true);
}

void StartMenu::QuitGame() { GetWorld().Quit(); }

void StartMenu::Reflect(Reflector& r) {
    // A reference set in the content; ShowSettingsPanel only shows it.
    r.Field("settingsPanel", settingsPanel);
    r.Operation("PlayGame", [this] { PlayGame(); });
    r.Operation("ShowSettingsPanel", [this] { ShowSettingsPanel(); });
    r.Operation("QuitGame", [this] { QuitGame(); });
}

DRAUG_SCRIPT(StartMenu);

}  // namespace draug::game
