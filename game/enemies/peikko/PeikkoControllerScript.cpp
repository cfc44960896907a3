/*
 * Runs the Peikko's alternation of striking and walking on top of BossController. Attack raises
 * attaking, which stops OnPhysicsStep from moving it, and starts two sequences side by side: one
 * for the shake and one for the cooldown. When the cooldown runs out, StrikeAgainOrWalk chooses
 * what follows, so every strike schedules the next decision.
 */
#include "enemies/peikko/PeikkoControllerScript.h"

#include "anim/Animator.h"
#include "common/Battle.h"
#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "presentation/ScreenShakeScript.h"
#include "presentation/SoundManager.h"

namespace draug::game {

namespace {
constexpr float kShakeDelay = 0.5f;
constexpr float kShakeLength = 0.4f;
constexpr float kShakePower = 0.8f;
}  // namespace

void PeikkoControllerScript::OnCreate() {
    PhysicsWorld& physics = GetWorld().Physics();
    physics.SetLayerCollision(kLayerEnemies, kLayerPlayer, false);
    FindAnimatorAndTarget();
}

void PeikkoControllerScript::OnBegin() {
    BeginStanding("PeikkoAttackZone");
    // The opening stand borrows the strike's ending: after one second the same choice between
    // striking and walking is made.
    Start(Cooldown(1));
}

void PeikkoControllerScript::OnFrame() { StopWhenDone("Peikko_death_anim"); }

void PeikkoControllerScript::OnPhysicsStep() {
    if (!Dead() && !attaking) Move();
}

void PeikkoControllerScript::Attack() {
    SoundManager::PlaySound(GetWorld(), "draugBossAtt");
    attaking = true;
    animator->Play("Peikko_attack_anim");
    // Both sequences count from here, so the shake falls inside the cooldown only while
    // cooldownTime exceeds kShakeDelay.
    Start(AttackScreenShake());
    Start(Cooldown(cooldownTime));
}

Sequence PeikkoControllerScript::Cooldown(float time) {
    co_await Wait(time);
    StrikeAgainOrWalk("Peikko_walk_anim");
}

// The hit-stop flag is read when the blow lands, not when the strike starts.
Sequence PeikkoControllerScript::AttackScreenShake() {
    co_await Wait(kShakeDelay);
    World& world = GetWorld();
    if (Ref<Battle>(world.FindScript<Battle>())->HitStopping()) co_return;
    Ref<ScreenShakeScript>(world.FindScript<ScreenShakeScript>())->StartShake(kShakeLength, kShakePower);
}

void PeikkoControllerScript::Reflect(Reflector& r) {
    ReflectShared(r);
    r.Operation("Attack", [this] { Attack(); });
}

DRAUG_SCRIPT(PeikkoControllerScript);

}  // namespace draug::game
