#pragma once
// The player's sword strike, bound to the on-screen attack button. A strike plays its
// animation and sound and at once hits every collider of `enemyLayers` inside the circle
// around `attackPoint`, in the order the query returns them: an enemy (tagged "Enemy") takes
// the weapon damage on the EnemyHealth of its entity or nearest ancestor, a witch's bolt is
// destroyed. Then the attack is locked for `attackCooldown` seconds of game time. A press
// during the lock or after the player's death does nothing at all.
#include "anim/Animator.h"
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class PlayerAttack : public Script {
public:
    Ref<Animator> animator;
    Ref<Entity> attackPoint;
    LayerMask enemyLayers;
    float attackRange = 0.7f;
    float attackCooldown = 5;
    bool canAttack = true;

    void Attack();

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    Sequence AttackCooldown();

    int weaponDamage = 20;  // the profile's damage, from the start of the battle
};

}  // namespace draug::game
