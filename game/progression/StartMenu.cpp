/*
 * Offers two operations, registered by name in Reflect, which load the longhouse scene or quit the
 * game through the world.
 */
#include "progression/StartMenu.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"

namespace draug::game {

void StartMenu::PlayGame() { GetWorld().LoadScene("Longhouse_2"); }

void StartMenu::QuitGame() { GetWorld().Quit(); }

void StartMenu::Reflect(Reflector& r) {
    r.Operation("PlayGame", [this] { PlayGame(); });
    r.Operation("QuitGame", [this] { QuitGame(); });
}

DRAUG_SCRIPT(StartMenu);

}  // namespace draug::game
