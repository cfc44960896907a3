#pragma once
// The pause menu of a scene, opened by its on-screen button (ShowMenus) or the Escape key,
// with its settings and weapons panels, restart, home and quit; it also closes the ad dialog
// of the game-over screen once a rewarded video has paid out. OnBegin closes the menu and
// sets timeScale to 1, so every scene that carries one starts unpaused.
//
// `menuOpen` remembers only what the Escape key did last: after the on-screen button opened
// the menu, the first Escape opens it again (it stays open) and the second closes it.
#include "content/Reflect.h"

namespace draug::game {

class MenuScript : public Script {
public:
    Ref<Entity> menuPanel;
    Ref<Entity> adsDialog;
    Ref<Entity> menuOpenButton;
    Ref<Entity> settingsPanel;
    Ref<Entity> weaponsPanel;

    void HideMenus();
    void ShowMenus();
    void ShowSettingsPanel();
    void ShowWeaponsPanel();
    void CloseAdDialog();
    void Restart();
    void Home();
    void QuitGame();

    bool MenuOpen() const { return menuOpen; }

    void OnBegin() override;
    void OnFrame() override;
    // A battle that goes to the background comes back paused, its pause menu open: a phone
    // put down mid-fight is not found dead. Not over the game-over screen, and a panel of
    // the menu already open stays.
    void OnBackground() override;
    void Reflect(Reflector& r) override;

private:
    bool menuOpen = false;
};

}  // namespace draug::game
