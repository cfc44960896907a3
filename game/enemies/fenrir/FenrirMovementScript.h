#pragma once
// Fenrir: runs to and fro, turning every `flipTime` seconds (its first frame turns it, so a
// fresh Fenrir sets out leftward). While the player is inside its attack check it lunges:
// it slides at `attackSpeed` by its position until its head (the bite box) is at the player's
// x, closing at double pace and leaping once inside 3 units. A bite (FenrirAttackCheck) sends it off in +x for what is
// left of `delay`, then it lunges again. At its death it falls with gravity scale 3 and the
// player passes through it. Facing: the art looks left at a positive x scale.
#include "content/Reflect.h"

namespace draug {
class Body;
}

namespace draug::game {

class FenrirMovementScript : public Script {
  private:
    Ref<Body> rb;
    int movementDirection = 1;

  public:
    int movementSpeed = 0;
    int attackSpeed = 0;

  private:
    int currentSpeed = 0;

  public:
    int jumpAttackForce = 0;
    bool attacking = false;
    bool attacked = false;

  private:
    bool jumped = false;
    float delay = 0.6f;
    Ref<Entity> target;

  public:
    float flipTime = 2;

  private:
    float flipTimeLeft = 0;

  public:
    // Every frame once the player is dead: off in +x at speed 1, the sprite mirrored.
    void AfterPlayerDead();

    int MovementDirection() const { return movementDirection; }
    int CurrentSpeed() const { return currentSpeed; }
    bool Jumped() const { return jumped; }
    float Delay() const { return delay; }

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

  private:
    void Move();
    void AttackMove();
    void Jump();
    void ChangeDirection();
    void Flip();
    void FlipTimer();
    void AfterAttack();
    void StepToward(float x, float y);
    float HeadReach() const;
    void Die();
};

}  // namespace draug::game
