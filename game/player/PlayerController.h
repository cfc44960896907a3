#pragma once
// The player's movement: walking, a jump whose height depends on how long the button is held,
// steering in the air, crouching and a timed dodge roll, plus the facing and the animation
// parameters. Input is read and decisions are made every frame; the body is moved in the
// physics steps. The horizontal axis comes from the keyboard or the on-screen stick
// (`keyboardControls`); the stick's vertical axis crouches and rolls only when it is pushed
// fully down (exactly -1); "Jump" works from both sides, "Fire3" (keyboard) rolls.
#include "anim/Animator.h"
#include "content/Reflect.h"
#include "physics/Physics.h"

namespace draug::game {

class PlayerController : public Script {
public:
    Ref<Animator> animator;
    float moveSpeed = 0;        // walking speed at full input; also the speed cap in the air
    float dodgeRollSpeed = 0;   // factor on xDirection giving the roll's speed
    float jumpForce = 0;        // vertical speed at take-off
    float airMovementForce = 0; // factor on xDirection giving the steering force in the air
    float airDragMultiplier = 0.95f;   // per physics step, airborne without input
    float jumpHeightMultiplier = 0.5f; // on the vertical speed when jump is released

private:
    bool isRolling = false;

public:
    float rollTime = 500;

private:
    float rollTimeLeft = 0;

public:
    float rollCooldownTime = 0;  // from the start of a roll until the next may start

private:
    float rollCooldownLeft = 0;  // a roll may start only while this is below 0

public:
    float kickBackTime = 0.25f;

private:
    float kickBackLeft = 0;
    float xDirection = 0;        // horizontal input times moveSpeed: the wanted speed

public:
    bool keyboardControls = false;
    Ref<Entity> groundCheck;     // a point at the feet
    float grounCheckRadius = 0;
    LayerMask whatIsGround;
    bool isGrounded = false;
    bool crouching = false;

private:
    Ref<Body> playerRb;

public:
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

    // Knocks the player back: an impulse of 5 against the entity's right direction. For
    // kickBackTime seconds a grounded player keeps the speed it was given, as in a roll, or
    // the next step's walking speed would cancel the throw before it moved the player.
    void KickBack();
    bool IsRolling() const { return isRolling; }

private:
    void PlayerDirection();
    void Jump();
    void Crouch();
    void DodgeRoll();
    void MovePlayer();
    float AirForce(float vx) const;  // the steering force for the step, from speed vx
    void RollCoolDown();
    void RollTimer();
};

}  // namespace draug::game
