#include "enemies/draugboss/DraugBossAttackZoneScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/draugboss/DraugBossController.h"

namespace draug::game {

void DraugBossAttackZoneScript::OnCreate() {
    draugBossController = GetEntity().GetScriptInParent<DraugBossController>();
}

// Once the boss or the player is dead the controller has been removed: the zone then does nothing.
void DraugBossAttackZoneScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    DraugBossController* boss = draugBossController.Get();
    if (!boss) return;
    boss->inAttackRange = true;
    boss->Attack();
}

void DraugBossAttackZoneScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (DraugBossController* boss = draugBossController.Get()) boss->inAttackRange = false;
}

void DraugBossAttackZoneScript::Reflect(Reflector& r) { r.Field("draugBossController", draugBossController); }

DRAUG_SCRIPT(DraugBossAttackZoneScript);

}  // namespace draug::game
