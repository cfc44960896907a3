/*
 * Patrols the witch, turns her at walls and has her cast at the player, by sequences that start
 * one another. ChangeDirection waits, reverses movementDirection and calls Flip, which starts
 * FlipIdle; FlipIdle pauses, turns her and starts ChangeDirection again. Attack raises attacking,
 * which stops Move and makes Flip face the player instead, and Cooldown then either attacks again
 * or resumes the patrol. OnFrame watches for both deaths, and Move sets the velocity from the
 * shared flags and direction.
 */
#include "enemies/witch/WitchControllerScript.h"

#include "anim/Animator.h"
#include "content/Content.h"
#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "enemies/common/Facing.h"
#include "core/World.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/ReactionTime.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void WitchControllerScript::OnCreate() {
    GetWorld().Physics().SetLayerCollision(kLayerEnemies, kLayerPlayer, false);
    animator = GetEntity().GetComponent<Animator>();
    target = GetWorld().FindEntity("Player");
    attackZone = GetWorld().FindEntity("WitchAttackZone");
}

void WitchControllerScript::OnBegin() {
    // The collision setting in OnCreate is made for a pair of layers, so it covers her only once
    // she is on the enemies' layer.
    GetEntity().SetLayer(kLayerEnemies);
    currentSpeed = movementSpeed;
    rb = GetEntity().GetComponent<Body>();
    walkCoroutine = Start(ChangeDirection());
}

void WitchControllerScript::OnFrame() {
    if (PlayerStatus* player = GetWorld().FindScript<PlayerStatus>(); player && player->isDead) {
        AfterPlayerDead();
        return;
    }
    if (Dead()) {
        animator->SetTrigger("Death");
        currentSpeed = 0;
        GetEntity().RemoveScript(this);
    }
}

void WitchControllerScript::OnPhysicsStep() { Move(); }

bool WitchControllerScript::Dead() const { return Ref<EnemyHealth>(GetEntity().GetScript<EnemyHealth>())->dead; }

void WitchControllerScript::Move() {
    if (attacking || flipIdle) return;
    animator->SetBool("Walking", true);
    // Keeps the vertical velocity, so walking does not cancel a fall.
    rb->SetVelocity({currentSpeed * static_cast<float>(movementDirection), rb->Velocity().y});
}

void WitchControllerScript::Attack() {
    if (attacking) return;
    // Must be set before Flip, which would otherwise start a turn pause instead of facing the
    // player.
    attacking = true;
    Flip();
    animator->SetBool("Walking", false);
    animator->SetTrigger("Attack");
    Start(Throw());
    Start(Cooldown());
    SoundManager::PlaySound(GetWorld(), "witchAttack");
}

void WitchControllerScript::Flip() {
    if (!attacking) {
        Start(FlipIdle());
        return;
    }
    if (int d = FaceTowards(GetEntity(), target->Position().x, 1)) movementDirection = d;
}

Sequence WitchControllerScript::FlipIdle() {
    animator->SetBool("Walking", false);
    animator->SetBool("Turning", true);
    flipIdle = true;
    co_await Wait(flipIdleTime);
    flipIdle = false;
    animator->SetBool("Turning", false);
    // movementDirection changed before the pause, yet the scale follows only here, so she turns at
    // its end; a cast during the pause may have pointed it at the player meanwhile.
    if (movementDirection > 0) GetEntity().SetLocalScale({1, 1, 1});
    else if (movementDirection < 0) GetEntity().SetLocalScale({-1, 1, 1});
    walkCoroutine = Start(ChangeDirection());
}

Sequence WitchControllerScript::ChangeDirection() {
    co_await Wait(flipTime);
    // After a wall touch, walls count again only from here: with the defaults, 2 s of pause plus 4
    // s until this line, 6 s in all if no attack intervenes.
    wallTouch = false;
    movementDirection = -movementDirection;
    // During an attack this only faces the player; the cooldown starts the next direction change.
    if (!Dead()) Flip();
}

// Her death or the player's ends the cast unthrown: the sequence goes with the controller.
Sequence WitchControllerScript::Throw() {
    co_await Wait(kReactionTime);
    if (PlayerStatus* player = GetWorld().FindScript<PlayerStatus>(); player && player->isDead) co_return;
    if (Entity* bolt = GetWorld().Content()->Instantiate(GetWorld(), lightningBoltPrefab))
        bolt->SetPosition(GetEntity().Position());
}

Sequence WitchControllerScript::Cooldown() {
    animator->SetBool("Cooldown", true);
    co_await Wait(cooldownTime);
    animator->SetBool("Cooldown", false);
    // Cleared before the call below, since Attack returns at once while attacking is true.
    attacking = false;
    if (inAttackRange) Attack();
    else walkCoroutine = Start(ChangeDirection());
}

void WitchControllerScript::WallTouch() {
    // Left running, the pending change would reverse her a second time, back toward the wall.
    walkCoroutine.Stop();
    Start(FlipIdle());
    wallTouch = true;
    movementDirection = -movementDirection;
}

void WitchControllerScript::AfterPlayerDead() {
    currentSpeed = 0;
    movementDirection = 1;
    // A cooldown still running then finds no player in range and does not cast again.
    inAttackRange = false;
    animator->SetBool("Walking", false);
    animator->Play("Witch_idle_anim");
}

void WitchControllerScript::Reflect(Reflector& r) {
    r.Field("rb", rb);
    r.Field("attackZone", attackZone);
    r.Field("lightningBoltPrefab", lightningBoltPrefab);
    r.Field("target", target);
    r.Field("animator", animator);
    bool walking = walkCoroutine.IsRunning();  // shown in --dump; not a design-time value
    r.Field("walkCoroutine", walking);
    r.Field("movementDirection", movementDirection);
    r.Field("inAttackRange", inAttackRange);
    r.Field("attacking", attacking);
    r.Field("flipIdle", flipIdle);
    r.Field("afterAttackIdle", afterAttackIdle);
    r.Field("cooldownTime", cooldownTime);
    r.Field("flipTime", flipTime);
    r.Field("flipIdleTime", flipIdleTime);
    r.Field("movementSpeed", movementSpeed);
    r.Field("currentSpeed", currentSpeed);
    r.Field("wallTouch", wallTouch);
    r.Operation("Attack", [this] { Attack(); });
}

DRAUG_SCRIPT(WitchControllerScript);

}  // namespace draug::game
