#include "enemies/draug/DrougAttackZoneScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/draug/DraugController.h"

namespace draug::game {

void DrougAttackZoneScript::OnCreate() { draugController = GetEntity().GetScriptInParent<DraugController>(); }

// Once the player is dead the controller has been removed: the zone then does nothing.
void DrougAttackZoneScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    DraugController* draug = draugController.Get();
    if (!draug) return;
    draug->inAttackRange = true;
    draug->Attack();
}

void DrougAttackZoneScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (DraugController* draug = draugController.Get()) draug->inAttackRange = false;
}

void DrougAttackZoneScript::Reflect(Reflector& r) { r.Field("draugController", draugController); }

DRAUG_SCRIPT(DrougAttackZoneScript);

}  // namespace draug::game
