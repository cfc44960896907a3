/*
 * Loads the named scene when something tagged "Player" enters the zone; with an empty scene name
 * the door does nothing.
 */
#include "progression/SceneDoorScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"

namespace draug::game {

void SceneDoorScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player" || scene.empty()) return;
    Log::Info("door to " + scene);
    GetWorld().LoadScene(scene);
}

void SceneDoorScript::Reflect(Reflector& r) { r.Field("scene", scene); }

DRAUG_SCRIPT(SceneDoorScript);

}  // namespace draug::game
