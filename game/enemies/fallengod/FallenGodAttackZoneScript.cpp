/*
 * Reports the player's entry and exit to the Fallen God's controller, looked up anew at each event
 * because it removes itself when the fight ends. An entry refused by a cooldown still sets
 * inHitAttackZone, which makes that cooldown end in a strike.
 */
#include "enemies/fallengod/FallenGodAttackZoneScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/fallengod/FallenGodControllerScript.h"

namespace draug::game {

void FallenGodAttackZoneScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    FallenGodControllerScript* god = GetEntity().GetScriptInParent<FallenGodControllerScript>();
    if (!god) return;
    god->HitAttack();
    god->inHitAttackZone = true;
}

void FallenGodAttackZoneScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (FallenGodControllerScript* god = GetEntity().GetScriptInParent<FallenGodControllerScript>())
        god->inHitAttackZone = false;
}

DRAUG_SCRIPT(FallenGodAttackZoneScript);

}  // namespace draug::game
