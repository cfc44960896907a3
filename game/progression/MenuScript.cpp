/*
 * Switches a scene's menu objects on and off together with the world's time scale. ShowMenus and
 * HideMenus set the two base states, paused with the menu up and running with the open button
 * back; ShowPanel and BackToMenu build on ShowMenus, so they stay paused. Restart, Home and
 * QuitGame hand over to the world directly.
 */
#include "progression/MenuScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "input/Input.h"
#include "presentation/SoundManager.h"
#include "progression/LevelManagerScript.h"
#include "ui/UiFocus.h"

namespace draug::game {

void MenuScript::OnBegin() { HideMenus(); }

void MenuScript::OnFrame() {
    if (!GetWorld().GetInput().GetButtonDown("Escape")) return;
    // The panel itself is asked, not menuOpen: ShowMenus can be called on its own and leaves that
    // flag alone, and Escape must still close what it opened.
    if (menuPanel && menuPanel->ActiveInHierarchy()) {
        Resume();
        return;
    }
    SoundManager::PlaySound(GetWorld(), "menuCancel");
    ShowMenus();
    menuOpen = true;
}

void MenuScript::Resume() {
    SoundManager::PlaySound(GetWorld(), "menuCancel");
    HideMenus();
    menuOpen = false;
}

void MenuScript::OnBackground() {
    auto shown = [](const Ref<Entity>& e) { return e && e->ActiveInHierarchy(); };
    // Without a menu panel nothing is paused, since the player would have no menu to resume from.
    if (!menuPanel || UiFocus::PanelOpen(GetWorld()) || shown(settingsPanel) || shown(weaponsPanel) || shown(quitDialog)) return;
    if (auto* level = GetWorld().FindScript<LevelManagerScript>(); level && shown(level->gameOverScreen)) return;
    ShowMenus();
    menuOpen = true;
}

void MenuScript::HideMenus() {
    SetShown(menuPanel, false);
    SetShown(menuOpenButton, true);
    GetWorld().SetTimeScale(1);
}

void MenuScript::ShowMenus() {
    // HideMenus runs first because it shows the open button and sets the time scale to 1; the
    // lines below then undo both, ending at 0. Called last, it would leave the game running.
    HideMenus();
    SetShown(menuOpenButton, false);
    SetShown(menuPanel, true);
    GetWorld().SetTimeScale(0);
}

void MenuScript::ShowPanel(const Ref<Entity>& panel) {
    SoundManager::PlaySound(GetWorld(), "menuOk");
    if (!panel) return;  // a scene without it: nothing to show, nothing to pause
    // Used for the pause and the hidden open button; the menu panel it shows is taken away again
    // on the next line.
    ShowMenus();
    SetShown(menuPanel, false);
    SetShown(panel, true);
}

void MenuScript::ShowSettingsPanel() { ShowPanel(settingsPanel); }

void MenuScript::ShowWeaponsPanel() { ShowPanel(weaponsPanel); }

void MenuScript::BackToMenu() {
    SoundManager::PlaySound(GetWorld(), "menuCancel");
    // Any of the three may be the open one, and ShowMenus touches none of them.
    SetShown(settingsPanel, false);
    SetShown(weaponsPanel, false);
    SetShown(quitDialog, false);
    ShowMenus();
}

void MenuScript::AskQuit() {
    if (!quitDialog) {
        QuitGame();
        return;
    }
    ShowPanel(quitDialog);
}

void MenuScript::CloseAdDialog() { SetShown(adsDialog, false); }

void MenuScript::Restart() { GetWorld().LoadScene(GetWorld().ActiveSceneName()); }

void MenuScript::Home() { GetWorld().LoadScene("Longhouse_2"); }

void MenuScript::QuitGame() { GetWorld().Quit(); }

void MenuScript::Reflect(Reflector& r) {
    r.Field("menuOpen", menuOpen);
    r.Field("menuPanel", menuPanel);
    r.Field("adsDialog", adsDialog);
    r.Field("menuOpenButton", menuOpenButton);
    r.Field("settingsPanel", settingsPanel);
    r.Field("weaponsPanel", weaponsPanel);
    r.Field("quitDialog", quitDialog);
    r.Operation("HideMenus", [this] { HideMenus(); });
    r.Operation("ShowMenus", [this] { ShowMenus(); });
    r.Operation("Resume", [this] { Resume(); });
    r.Operation("ShowSettingsPanel", [this] { ShowSettingsPanel(); });
    r.Operation("ShowWeaponsPanel", [this] { ShowWeaponsPanel(); });
    r.Operation("BackToMenu", [this] { BackToMenu(); });
    r.Operation("CloseAdDialog", [this] { CloseAdDialog(); });
    r.Operation("Restart", [this] { Restart(); });
    r.Operation("Home", [this] { Home(); });
    r.Operation("QuitGame", [this] { QuitGame(); });
    r.Operation("AskQuit", [this] { AskQuit(); });
}

DRAUG_SCRIPT(MenuScript);

}  // namespace draug::game
