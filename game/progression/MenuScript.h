#pragma once
// The pause menu of a scene, opened by its on-screen button (ShowMenus) or the Escape key,
// with its settings and weapons panels, restart, home and quit; it also closes the ad dialog
// of the game-over screen once a rewarded video has paid out. OnBegin closes the menu and
// sets timeScale to 1, so every scene that carries one starts unpaused.
//
// Escape opens the menu when it is closed and closes it when it is open, however it was
// opened (`menuOpen` follows). While a menu panel is open the UI takes Escape as "back"
// (UiFocus), so here it is seen in play, and over the pause menu only without a UI system.
#include "content/Reflect.h"

namespace draug::game {

class MenuScript : public Script {
public:
    Ref<Entity> menuPanel;
    Ref<Entity> adsDialog;
    Ref<Entity> menuOpenButton;
    Ref<Entity> settingsPanel;
    Ref<Entity> weaponsPanel;
    Ref<Entity> quitDialog;  // optional: "leave now?" before the menu's Quit ends the game

    void HideMenus();
    void ShowMenus();
    // The menu's resume button and Escape: closes it with "menuCancel".
    void Resume();
    // The settings and weapons panels open in the pause menu's place and keep the game
    // paused; their Close (and Escape or pad B, the UI's "back") is BackToMenu, which shows
    // the pause menu again, still paused. Only Resume lets the game run on.
    void ShowSettingsPanel();
    void ShowWeaponsPanel();
    void BackToMenu();
    void CloseAdDialog();
    void Restart();
    void Home();
    void QuitGame();
    // The menu's Quit where leaving loses something (the battle, the trail): shows the quit
    // dialog in the pause menu's place, still paused; its Quit is QuitGame and its Stay (and
    // Escape or pad B) is BackToMenu. Without a dialog it quits at once.
    void AskQuit();

    bool MenuOpen() const { return menuOpen; }

    void OnBegin() override;
    void OnFrame() override;
    // A game that goes to the background, loses the window's focus or is minimised, or whose
    // gamepad is pulled out, comes back paused, its pause menu open: a phone put down
    // mid-fight is not found dead, and the player sees why the game stands still. Not over
    // a menu already open (the game-over screen, a panel of the menu, the shop window).
    void OnBackground() override;
    void Reflect(Reflector& r) override;

private:
    void ShowPanel(const Ref<Entity>& panel);

    bool menuOpen = false;
};

}  // namespace draug::game
