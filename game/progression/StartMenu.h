#pragma once
// The start menu's buttons: play goes to the longhouse, Settings opens the settings panel
// (volumes, comfort switches, Controls) over the menu, quit ends the game at once (nothing is
// lost there).
#include "content/Reflect.h"

namespace draug::game {

class StartMenu : public Script {
public:
    Ref<Entity> settingsPanel;

    void PlayGame();
    void ShowSettingsPanel();
    void QuitGame();
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
