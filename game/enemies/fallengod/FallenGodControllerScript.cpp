/*
 * Runs the god's attacks as sequences that start one another: Spawn leads to LightningAttack,
 * SummonLightning places the bolt and starts Cooldown, and Cooldown picks the next attack.
 * HitAttack starts its Cooldown directly. They share the cooldown flag, which makes HitAttack
 * refuse, and inHitAttackZone, which decides the choice when a wait is over. OnFrame watches for
 * both deaths and removes the script.
 */
#include "enemies/fallengod/FallenGodControllerScript.h"

#include "anim/Animator.h"
#include "content/Content.h"
#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/fallengod/FallenGodLightningScript.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/ScreenShakeScript.h"
#include "presentation/SoundManager.h"

namespace draug::game {

namespace {
constexpr float kFirstAttackDelay = 2.0f;
constexpr float kLightningWindUp = 0.5f;
constexpr float kHitShakeDelay = 0.6f;
constexpr float kHitShakeLength = 0.3f;
constexpr float kHitShakePower = 0.9f;
constexpr float kPlayerUpAbove = -2.0f;
constexpr float kFallingBoltHeight = 3.8f;
constexpr float kGroundBoltAhead = 1.0f;
constexpr float kGroundBoltHeight = -2.5f;
}  // namespace

void FallenGodControllerScript::OnBegin() {
    targer = GetWorld().FindEntity("Player");
    GetWorld().Physics().SetLayerCollision(kLayerEnemies, kLayerPlayer, false);
    animator = GetEntity().GetComponent<Animator>();
    Start(Spawn());
}

void FallenGodControllerScript::OnFrame() {
    // Both tests run in the same frame: a god that dies as the player dies still falls.
    PlayerStatus* player = GetWorld().FindScript<PlayerStatus>();
    if (player && player->isDead) {
        animator->Play("FallenGod_idle_anim");
        GetEntity().RemoveScript(this);
    }
    EnemyHealth* health = GetEntity().GetScript<EnemyHealth>();
    // Tested second so that, when both have died, the death animation is played after the idle one
    // and replaces it.
    if (health && health->dead) {
        SoundManager::PlaySound(GetWorld(), "fallenGodDeath");
        animator->Play("FallenGod_death_anim");
        GetEntity().RemoveScript(this);
    }
}

void FallenGodControllerScript::HitAttack() {
    // A refused call is not remembered; the end of the cooldown looks at inHitAttackZone instead.
    if (cooldown) return;
    SoundManager::PlaySound(GetWorld(), "fallenGodAttack");
    animator->Play("FallenGod_attack1_anim");
    // Runs beside the cooldown: with the values above, the shake lasts from 0.6 s to 0.9 s after
    // the strike starts.
    Start(AttackScreenShake());
    cooldownCo = Start(Cooldown(hitCooldown));
}

// Does not test cooldown itself: Spawn and Cooldown call it only after their wait is over.
void FallenGodControllerScript::LightningAttack() {
    SoundManager::PlaySound(GetWorld(), "godThunder");
    animator->Play("FallenGod_attack2_anim");
    Start(SummonLightning());
}

Sequence FallenGodControllerScript::Spawn() {
    co_await Wait(kFirstAttackDelay);
    LightningAttack();
}

Sequence FallenGodControllerScript::SummonLightning() {
    co_await Wait(kLightningWindUp);
    // A gone player counts as one on the ground: the bolt then runs along the ground.
    const Entity* player = targer.Get();
    // Read after the wind-up, so the bolt is aimed at where the player is now, not where it was
    // when the animation began. A player at exactly -2.0 counts as on the ground.
    const bool up = player && player->Position().y > kPlayerUpAbove;
    Entity* bolt = GetWorld().Content()->Instantiate(GetWorld(), lightningPrefab);
    if (bolt) {
        // Direction and rotation are set before the bolt's first hook (OnBegin, next frame).
        Ref<FallenGodLightningScript>(bolt->GetScript<FallenGodLightningScript>())->moveVertical =
            up;
        // up is true only when player was found, so the pointer needs no further test in this
        // branch.
        if (up) {
            bolt->SetRotation({0, 0, 0});
            bolt->SetPosition({player->Position().x, kFallingBoltHeight, 0});
        } else {
            bolt->SetRotation({0, 0, 90});
            bolt->SetPosition({GetEntity().Position().x + kGroundBoltAhead, kGroundBoltHeight, 0});
        }
    }
    // Started even when no bolt could be made, so the chain of attacks goes on.
    cooldownCo = Start(Cooldown(lightningCooldown));
}

Sequence FallenGodControllerScript::Cooldown(float time) {
    cooldown = true;
    co_await Wait(time);
    // Cleared before the choice because HitAttack refuses while it is set. Chains running side by
    // side share the flag, and the first cooldown to end clears it: with the default times, a hit
    // at 0 s and a bolt at 0.5 s clear it at 4.5 s, before the hit's own 5 s are over.
    cooldown = false;
    if (inHitAttackZone)
        HitAttack();
    else
        LightningAttack();
}

// Unlike the Peikko's, this shake does not wait for the end of a hit-stop.
Sequence FallenGodControllerScript::AttackScreenShake() {
    co_await Wait(kHitShakeDelay);
    Ref<ScreenShakeScript>(GetWorld().FindScript<ScreenShakeScript>())
        ->StartShake(kHitShakeLength, kHitShakePower);
}

void FallenGodControllerScript::Reflect(Reflector& r) {
    r.Field("animator", animator);
    r.Field("inHitAttackZone", inHitAttackZone);
    r.Field("cooldown", cooldown);
    r.Field("lightningPrefab", lightningPrefab);
    r.Field("hitCooldown", hitCooldown);
    r.Field("lightningCooldown", lightningCooldown);
    r.Field("targer", targer);
    bool coolingDown = cooldownCo.IsRunning();  // shown in --dump; not a design-time value
    r.Field("cooldownCo", coolingDown);
    r.Operation("HitAttack", [this] { HitAttack(); });
}

DRAUG_SCRIPT(FallenGodControllerScript);

}  // namespace draug::game
