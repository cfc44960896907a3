/*
 * Turns what the attack check touches into the two flags that steer FenrirMovementScript in the
 * parent. Entering the zone sets attacking, and a landed bite swaps it for attacked, which lets
 * that script's OnFrame count down the recovery. The zone goes by tag and the bite by entity name,
 * so the player needs both.
 */
#include "enemies/fenrir/FenrirAttackCheck.h"

#include "core/ScriptRegistry.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/SolidCollider.h"
#include "enemies/fenrir/FenrirMovementScript.h"
#include "physics/Physics.h"

namespace draug::game {

void FenrirAttackCheck::SetBite(bool on) {
    if (Collider* bite = SolidCollider(GetEntity())) bite->SetEnabled(on);
}

void FenrirAttackCheck::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (auto* fenrir = GetEntity().GetScriptInParent<FenrirMovementScript>())
        fenrir->attacking = true;
    SetBite(true);
}

// Clearing attacked breaks off a running recovery: Fenrir goes back to patrol, and the rest of
// delay is kept for the next bite.
void FenrirAttackCheck::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    auto* fenrir = GetEntity().GetScriptInParent<FenrirMovementScript>();
    if (fenrir) fenrir->attacking = false;
    SetBite(false);
    if (fenrir) fenrir->attacked = false;
}

void FenrirAttackCheck::OnContact(const ContactEvent& other) {
    // Without an EnemyHealth the bite does nothing, just as when Fenrir is dead.
    const auto* health = GetEntity().GetScriptInParent<EnemyHealth>();
    if (!health || health->dead || other.name != "Player") return;
    Ref<EnemyAttackDamage>(GetEntity().GetScriptInParent<EnemyAttackDamage>())->GiveDamage();
    if (auto* fenrir = GetEntity().GetScriptInParent<FenrirMovementScript>()) {
        fenrir->attacked = true;
        fenrir->attacking = false;
    }
}

void FenrirAttackCheck::DestroyThis() { GetEntity().Destroy(); }

void FenrirAttackCheck::Reflect(Reflector& r) {
    r.Operation("DestroyThis", [this] { DestroyThis(); });
}

DRAUG_SCRIPT(FenrirAttackCheck);

}  // namespace draug::game
