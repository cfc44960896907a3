/*
 * Passes an enemy's blow on to the player's status. OnCreate finds the receiver and OnBegin
 * settles the amount; GiveDamage called before OnBegin would deal the unscaled one.
 */
#include "enemies/common/EnemyAttackDamage.h"

#include "common/Battle.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "player/PlayerStatus.h"

namespace draug::game {

void EnemyAttackDamage::OnCreate() { playerStatus = GetWorld().FindScript<PlayerStatus>(); }

void EnemyAttackDamage::OnBegin() {
    // Without a battle (the wild trail) the design-time damage holds.
    const Battle* battle = GetWorld().FindScript<Battle>();
    const float multiplier = battle ? battle->EnemyDamageMultiplier() : 1.0f;
    const float scaled = multiplier * static_cast<float>(damageAmount);
    // Overwrites the design-time amount, so a second run would scale it again: 10 at 1.5 gives 15,
    // then 22.
    damageAmount = static_cast<int>(scaled);
}

void EnemyAttackDamage::GiveDamage() { playerStatus->TakeDamage(damageAmount); }

void EnemyAttackDamage::Reflect(Reflector& r) {
    r.Field("damageAmount", damageAmount);
    r.Field("playerStatus", playerStatus);
    r.Operation("GiveDamage", [this] { GiveDamage(); });
}

DRAUG_SCRIPT(EnemyAttackDamage);

}  // namespace draug::game
