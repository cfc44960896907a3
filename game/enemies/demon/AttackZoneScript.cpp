/*
 * Turns the demon toward its target while the player stands in this zone, and breaks off the chase
 * when the player leaves. OnZoneEnter and OnZoneExit keep the zone's own inRange flag, which
 * OnFrame reads, and the exit also writes straight into DemonMovementScript's public fields.
 */
#include "enemies/demon/AttackZoneScript.h"

#include "anim/Animator.h"
#include "core/ScriptRegistry.h"
#include "enemies/demon/DemonMovementScript.h"

namespace draug::game {

void AttackZoneScript::OnCreate() {
    demonMovementScript = GetEntity().GetScriptInParent<DemonMovementScript>();
    animator = GetEntity().GetComponentInParent<Animator>();
}

void AttackZoneScript::OnFrame() {
    if (!inRange) return;
    if (Animator* a = animator.Get(); a && a->IsInState("Demon_attack_animation")) return;
    if (DemonMovementScript* demon = demonMovementScript.Get()) demon->Flip();
}

void AttackZoneScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag == "Player") inRange = true;
}

void AttackZoneScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    inRange = false;
    GetEntity().SetActive(false);
    DemonMovementScript* demon = demonMovementScript.Get();
    if (!demon) return;
    if (Entity* area = demon->triggerArea.Get()) area->SetActive(true);
    // This is the demon's flag, not the zone's: left true, it would have EnemyLogic measure its
    // strikes against the marker that SelectTarget picks next.
    demon->inRange = false;
    demon->SelectTarget();
}

void AttackZoneScript::Reflect(Reflector& r) {
    r.Field("demonMovementScript", demonMovementScript);
    r.Field("inRange", inRange);
    r.Field("animator", animator);
}

DRAUG_SCRIPT(AttackZoneScript);

}  // namespace draug::game
