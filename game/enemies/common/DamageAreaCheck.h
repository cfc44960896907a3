#pragma once
// A generic damage area: a trigger zone on a child of an enemy that hurts the player once
// per entry, through the EnemyAttackDamage of the enemy.
#include "content/Reflect.h"

namespace draug::game {

class DamageAreaCheck : public Script {
public:
    void OnZoneEnter(const ZoneEvent& other) override;
};

}  // namespace draug::game
