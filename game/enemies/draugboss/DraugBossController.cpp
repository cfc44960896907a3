/*
 * Runs the boss on a cooldown that keeps renewing itself: Spawn starts the first one, and Attack
 * starts the next. When a cooldown ends it calls StrikeAgainOrWalk, which may lead back to Attack.
 * Between strikes the physics step chases the player, as long as the boss is alive and attaking is
 * not set.
 */
#include "enemies/draugboss/DraugBossController.h"

#include "anim/Animator.h"
#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "presentation/SoundManager.h"

namespace draug::game {

namespace {
// The player's feet at this height or above: the player is in the air and the boss waits.
constexpr float kGroundedBelow = -2.0f;
constexpr float kSlideReach = 0.8f;
constexpr float kSlideImpulse = 4.0f;
}  // namespace

void DraugBossController::OnCreate() {
    GetWorld().Physics().SetLayerCollision(kLayerEnemies, kLayerPlayer, false);
    FindAnimatorAndTarget();
}

void DraugBossController::OnBegin() {
    BeginStanding("DraugBossAttackZone");
    Spawn();
}

void DraugBossController::Spawn() {
    animator->Play("Draug2_spawn_anim");
    // The rise uses an ordinary cooldown, so Attack refuses strikes for these 3 s and its end
    // starts the fighting.
    Start(Cooldown(3));
}

void DraugBossController::OnFrame() { StopWhenDone("Draug2_death_anim"); }

void DraugBossController::OnPhysicsStep() {
    // Without the attaking test, a player in the air would make DetectPlayer play the idle
    // animation over the strike.
    if (!Dead() && !attaking) DetectPlayer();
}

void DraugBossController::DetectPlayer() {
    if (target->Position().y < kGroundedBelow) Move();
    else animator->Play("Peikko_idle_anim");
}

void DraugBossController::Attack() {
    if (cooldown) return;
    SoundManager::PlaySound(GetWorld(), "draugBossAtt");
    attaking = true;
    animator->Play("Draug2_attack_anim");
    // Counted from the start of the strike, so the animation's length is part of cooldownTime.
    Start(Cooldown(cooldownTime));
}

Sequence DraugBossController::Cooldown(float time) {
    cooldown = true;
    co_await Wait(time);
    // Must be cleared first, or Attack would refuse the repeated strike.
    cooldown = false;
    StrikeAgainOrWalk("Draug2_walk_anim");
}

void DraugBossController::Slide() {
    Entity& self = GetEntity();
    if (Distance(target->Position(), self.Position()) <= kSlideReach) return;
    const float side = movementDirection == -1 ? -kSlideImpulse : kSlideImpulse;
    rb->AddImpulse(self.Right() * side);
}

void DraugBossController::Reflect(Reflector& r) {
    ReflectShared(r);
    r.Field("cooldown", cooldown);
    r.Operation("Attack", [this] { Attack(); });
    r.Operation("Slide", [this] { Slide(); });
}

DRAUG_SCRIPT(DraugBossController);

}  // namespace draug::game
