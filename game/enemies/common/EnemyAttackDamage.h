#pragma once
// An enemy's (or an enemy projectile's) damage to the player. The design-time amount is
// scaled once, when the script begins, by the battle's damage multiplier and truncated:
// 10 becomes 12, 14 and 17 after one, two and three boss fights. Enemies and projectiles
// alive when the multiplier grows keep what they have.
#include "content/Reflect.h"

namespace draug::game {

class PlayerStatus;

class EnemyAttackDamage : public Script {
public:
    int damageAmount = 0;
    Ref<PlayerStatus> playerStatus;  // also read by the controllers for the player's death

    // Hurts the player by damageAmount; tests neither this enemy's death nor the player's.
    void GiveDamage();

    void OnCreate() override;
    void OnBegin() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
