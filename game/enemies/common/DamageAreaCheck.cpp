/*
 * Passes the player's entry on to the EnemyAttackDamage found through the parent lookup, which
 * holds the amount.
 */
#include "enemies/common/DamageAreaCheck.h"

#include "core/ScriptRegistry.h"
#include "enemies/common/EnemyAttackDamage.h"

namespace draug::game {

void DamageAreaCheck::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    Ref<EnemyAttackDamage>(GetEntity().GetScriptInParent<EnemyAttackDamage>())->GiveDamage();
}

DRAUG_SCRIPT(DamageAreaCheck);

}  // namespace draug::game
