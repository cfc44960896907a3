/*
 * Passes the player's entry on to GiveDamage of the EnemyAttackDamage found on a parent, which
 * must exist; other tags are ignored.
 */
#include "enemies/draug/DraugDamageAreaScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/common/EnemyAttackDamage.h"

namespace draug::game {

void DraugDamageAreaScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    Ref<EnemyAttackDamage>(GetEntity().GetScriptInParent<EnemyAttackDamage>())->GiveDamage();
}

DRAUG_SCRIPT(DraugDamageAreaScript);

}  // namespace draug::game
