#include "enemies/common/EnemyAttackDamage.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "player/PlayerStatus.h"
#include "progression/LevelManagerScript.h"

namespace draug::game {

void EnemyAttackDamage::OnCreate() { playerStatus = GetWorld().FindScript<PlayerStatus>(); }

void EnemyAttackDamage::OnBegin() {
    Ref<LevelManagerScript> levelManager = GetWorld().FindScript<LevelManagerScript>();
    const float scaled = levelManager->enemyDamageMultiplier * static_cast<float>(damageAmount);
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
