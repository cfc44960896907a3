/*
 * Switches the demon from patrol to chase when the player enters. It sets both target and inRange
 * on DemonMovementScript, because EnemyLogic measures to target: with inRange alone the demon
 * would strike at a marker. Other tags are ignored.
 */
#include "enemies/demon/TriggerAreaCheck.h"

#include "core/ScriptRegistry.h"
#include "enemies/demon/DemonMovementScript.h"

namespace draug::game {

void TriggerAreaCheck::OnCreate() {
    demonMovementScript = GetEntity().GetScriptInParent<DemonMovementScript>();
}

void TriggerAreaCheck::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    GetEntity().SetActive(false);
    DemonMovementScript* demon = demonMovementScript.Get();
    if (!demon) return;
    demon->target = other.entity;
    demon->inRange = true;
    if (Entity* zone = demon->attackZone.Get()) zone->SetActive(true);
}

void TriggerAreaCheck::Reflect(Reflector& r) {
    r.Field("demonMovementScript", demonMovementScript);
}

DRAUG_SCRIPT(TriggerAreaCheck);

}  // namespace draug::game
