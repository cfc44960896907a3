#pragma once
// The Fallen God, the boss of the third and every later boss fight. It stands where its
// template puts it (right of the player's ground: a ground bolt always runs toward -x) and
// attacks in chains: an attack, then a cooldown whose end starts the next attack of the same
// chain. The end of a cooldown chooses: the hit attack while the player is inside the hit
// zone, else the lightning attack. The first attack, 2 s after the god begins, is always
// lightning.
//
//  - Hit attack: "fallenGodAttack", "FallenGod_attack1_anim", a screen shake 0.6 s later
//    (even during a hit-stop), then the hitCooldown. The blow itself is the damage area child,
//    switched on by the animation's frames.
//  - Lightning attack: "godThunder", "FallenGod_attack2_anim", and 0.5 s later a bolt: falling
//    from y 3.8 onto the player's x when the player is above y -2.0, else running along the
//    ground from 1 unit right of the god; then the lightningCooldown.
//
// The lightning wind-up does not set `cooldown`, so a player entering the hit zone while the
// god wakes or winds up is struck at once and a second chain starts beside the first. Chains
// end only with the controller: it removes itself when the player dies (idle) or when its own
// EnemyHealth is dead (death sound and animation, once); bolts already flying fly on.
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug {
class Animator;
}

namespace draug::game {

class FallenGodControllerScript : public Script {
  private:
    Ref<Animator> animator;

  public:
    bool inHitAttackZone = false;
    bool cooldown = false;
    TemplateRef lightningPrefab;
    float hitCooldown = 5;        // s after a hit attack before the next attack of its chain
    float lightningCooldown = 4;  // s after a bolt before the next attack of its chain

  private:
    Ref<Entity> targer;
    SequenceHandle cooldownCo;

  public:
    // Starts a hit attack unless a cooldown is running. Called by the hit zone and by the
    // end of a cooldown.
    void HitAttack();

    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

  private:
    void LightningAttack();
    Sequence Spawn();
    Sequence SummonLightning();
    Sequence Cooldown(float time);
    Sequence AttackScreenShake();
};

}  // namespace draug::game
