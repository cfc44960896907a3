/*
 * Shared steps from which a boss's own controller builds its behaviour. The two set-up methods
 * fill the references that the others use without a test, so they must run first. After that
 * `attaking` and `inAttackRange` carry the state between calls, and StrikeAgainOrWalk picks the
 * derived Attack or walking by them.
 */
#include "enemies/common/BossController.h"

#include "anim/Animator.h"
#include "core/World.h"
#include "enemies/common/EnemyHealth.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"

namespace draug::game {

void BossController::FindAnimatorAndTarget() {
    animator = GetEntity().GetComponent<Animator>();
    target = GetWorld().FindEntity("Player");
}

void BossController::BeginStanding(const char* attackZoneName) {
    attaking = true;
    rb = GetEntity().GetComponent<Body>();
    attackZone = GetWorld().FindEntity(attackZoneName);
}

bool BossController::Dead() const { return Ref<EnemyHealth>(GetEntity().GetScript<EnemyHealth>())->dead; }

void BossController::StopWhenDone(const char* deathState) {
    PlayerStatus* player = GetWorld().FindScript<PlayerStatus>();
    if (player && player->isDead) GetEntity().RemoveScript(this);
    // Tested even when the player is dead too, so a boss that dies in the same frame still plays
    // its death state.
    if (Dead()) {
        animator->Play(deathState);
        walkSpeed = 0;
        GetEntity().RemoveScript(this);
    }
}

void BossController::Flip() {
    Entity& self = GetEntity();
    const float ownX = self.Position().x;
    const float targetX = target->Position().x;
    if (ownX >= targetX) {
        // Replaces the whole local scale, so a size other than 1 set in content is lost at the
        // first turn.
        self.SetLocalScale({-1, 1, 1});
        movementDirection = -1;
    } else if (ownX < targetX) {
        self.SetLocalScale({1, 1, 1});
        movementDirection = 1;
    }
}

void BossController::Move() {
    Flip();
    rb->SetVelocity({walkSpeed * static_cast<float>(movementDirection), rb->Velocity().y});
}

void BossController::StrikeAgainOrWalk(const char* walkState) {
    // `attaking` is not touched on this branch, so a boss that was standing stays so through the
    // next strike.
    if (inAttackRange) {
        Flip();
        Attack();
    } else {
        attaking = false;
        animator->Play(walkState);
    }
}

void BossController::ReflectShared(Reflector& r) {
    r.Field("rb", rb);
    r.Field("target", target);
    r.Field("attackZone", attackZone);
    r.Field("animator", animator);
    r.Field("walkSpeed", walkSpeed);
    r.Field("cooldownTime", cooldownTime);
    r.Field("movementDirection", movementDirection);
    r.Field("attaking", attaking);
    r.Field("inAttackRange", inAttackRange);
}

}  // namespace draug::game
