#pragma once
// The draug's behaviour. It patrols by idle pauses, turns and short walks (2 s idle, turn,
// 3 s walk, ... with the defaults; a fresh draug first walks toward -x), turns back at the
// arena walls, swings at the player whenever the player stands inside its attack zone (one
// swing per cooldown, facing the player), plays its death animation once its EnemyHealth is
// dead, and stops for good once the player is dead.
//
// The spawn script enables the controller when the spawn time is over. The walls start
// WallTouch as a sequence of their own, so it may outlive the draug it acts on.
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug {
class Animator;
class Body;
}  // namespace draug

namespace draug::game {

class EnemyAttackDamage;
class EnemyHealth;

class DraugController : public Script {
private:
    Ref<Body> rb;

public:
    Ref<Entity> attackZone;
    Ref<Entity> damageArea;
    Ref<Entity> target;

private:
    Ref<Animator> animator;
    // Its own health and blow, looked up once (OnBegin): they are read every step.
    Ref<EnemyHealth> health;
    Ref<EnemyAttackDamage> attackDamage;
    SequenceHandle walkCoroutine;
    int movementDirection = 1;
    int currentSpeed = 0;

public:
    int movementSpeed = 0;
    int attackSpeed = 0;
    bool inRange = false;
    bool inAttackRange = false;
    bool attacking = false;
    bool idling = false;
    bool wallTouch = false;
    float cooldownTime = 2.5f;
    float walkTime = 3;
    float flipIdleTime = 2;

    void Attack();
    void AfterPlayerDead();
    // Run by a wall's script: ends the walk leg, starts an idle pause on this draug and
    // blocks further wall reactions for flipIdleTime + walkTime - 2 seconds.
    Sequence WallTouch();

    int MovementDirection() const { return movementDirection; }
    int CurrentSpeed() const { return currentSpeed; }

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

private:
    void Move();
    void Flip();
    void ChangeDirection();
    bool Dead() const;
    Sequence Walk();
    Sequence FlipIdle(float time);
    Sequence Cooldown(float time);
};

}  // namespace draug::game
