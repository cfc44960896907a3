/*
 * Turns input into movement in two stages that share xDirection, isGrounded, crouching and the
 * roll and kick-back timers. OnFrame samples the input, finds the ground, then handles jump,
 * crouch and roll in that order, since each relies on state settled before it. OnPhysicsStep reads
 * what the latest frame left and sets the body's velocity or adds force. Jumps, jump cuts and
 * rolls write the velocity straight from the frame; MovePlayer leaves a grounded roll's speed
 * alone.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "input/Input.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void PlayerController::OnBegin() { playerRb = GetEntity().GetComponent<Body>(); }

void PlayerController::OnFrame() {
    Input& input = GetWorld().GetInput();

    // The parameter shows last frame's speed: it is set before this frame's input is read.
    if (animator) animator->SetFloat("Speed", std::fabs(xDirection));

    float axis = keyboardControls ? input.GetAxisRaw("Horizontal") : input.VirtualAxis("Horizontal");
    xDirection = axis * moveSpeed;

    PlayerDirection();

    // Ground contact is found anew each frame and holds until the next one, physics steps
    // included. With no groundCheck it stays false: the player cannot jump or crouch and moves by
    // the airborne rules.
    isGrounded = false;
    if (groundCheck) {
        Vec2 feet = groundCheck->Position().xy();
        isGrounded = GetWorld().Physics().AnyOverlapCircle(feet, grounCheckRadius, whatIsGround);
    }

    // The else keeps a press on both devices in one frame from jumping twice.
    if (input.VirtualButtonDown("Jump") && isGrounded) Jump();
    else if (input.GetButtonDown("Jump") && isGrounded) Jump();

    if (animator) animator->SetBool("IsJumping", !isGrounded);

    // Jump cut. The on-screen button cuts whatever the vertical speed (a fall too); the
    // keyboard only cuts a rise.
    if (playerRb) {
        // Read after the jump above, so a release in the same frame already cuts the new take-off
        // speed: with a multiplier of 0.5, 10 becomes 5.
        Vec2 v = playerRb->Velocity();
        if (input.VirtualButtonUp("Jump")) playerRb->SetVelocity({v.x, v.y * jumpHeightMultiplier});
        else if (input.GetButtonUp("Jump") && v.y > 0) playerRb->SetVelocity({v.x, v.y * jumpHeightMultiplier});
    }

    Crouch();

    // The cooldown must pass below 0, not just reach it, so a fresh timer of 0 spends one running
    // frame counting down before the first roll.
    if (rollCooldownLeft < 0) DodgeRoll();
    else RollCoolDown();

    // Comes after DodgeRoll, so the frame that starts a roll already counts towards its time.
    if (isRolling) RollTimer();
}

void PlayerController::PlayerDirection() {
    if (crouching || isRolling) return;
    Vec3 s = GetEntity().LocalScale();
    float size = std::fabs(s.x);
    // Only the sign of the x scale turns the player; its size is kept, and with no input the last
    // facing stays.
    float wanted = xDirection < 0 ? -size : xDirection > 0 ? size : s.x;
    if (wanted != s.x) GetEntity().SetLocalScale({wanted, s.y, s.z});
}

void PlayerController::Jump() {
    if (animator) animator->SetTrigger("Jump");
    if (playerRb) playerRb->SetVelocity({playerRb->Velocity().x, jumpForce});
    SoundManager::PlaySound(GetWorld(), "jump");
}

void PlayerController::Crouch() {
    float vertical = GetWorld().GetInput().VirtualAxis("Vertical");
    // Going down and standing up both need ground contact and an xDirection of exactly 0, so a
    // crouch lasts through sideways input or a loss of ground until both hold again.
    if (xDirection == 0 && vertical == -1 && isGrounded && !crouching) {
        if (animator) animator->Play("Player_crouch_anim");
        crouching = true;
    } else if (xDirection == 0 && vertical != -1 && isGrounded && crouching) {
        crouching = false;
        if (animator) animator->Play("Player_crouch_up_anim");
    }
}

void PlayerController::DodgeRoll() {
    Input& input = GetWorld().GetInput();
    bool byStick = xDirection != 0 && input.VirtualAxis("Vertical") == -1;
    bool byKey = input.GetButtonDown("Fire3") && isGrounded && !crouching;
    if (!byStick && !byKey) return;
    isRolling = true;
    rollTimeLeft = rollTime;
    // xDirection already contains moveSpeed: at full input with moveSpeed 5 and dodgeRollSpeed 2
    // the roll runs at 10.
    if (playerRb) playerRb->SetVelocity({xDirection * dodgeRollSpeed, playerRb->Velocity().y});
    if (animator) animator->Play("Player_roll_anim");
    rollCooldownLeft = rollCooldownTime;
}

void PlayerController::RollCoolDown() { rollCooldownLeft -= DeltaTime(); }

void PlayerController::RollTimer() {
    rollTimeLeft -= DeltaTime();
    if (rollTimeLeft <= 0) isRolling = false;
}

void PlayerController::OnPhysicsStep() {
    MovePlayer();
    // Counted down after the move, so the step that uses up the time still keeps the throw's
    // speed.
    if (kickBackLeft > 0) kickBackLeft -= FixedDeltaTime();
}

void PlayerController::MovePlayer() {
    if (!playerRb) return;
    Vec2 v = playerRb->Velocity();
    if (isGrounded) {
        if (isRolling || kickBackLeft > 0) return;  // a roll or a throw keeps the speed it was given
        // Crouched, the player stands: nothing else would stop the body on frictionless ground.
        playerRb->SetVelocity({crouching ? 0.0f : xDirection, v.y});
    } else if (xDirection != 0) {
        // Speed above the cap, such as a roll carried off a ledge, drops at once to the wanted
        // speed; AirForce then starts from the lowered value.
        if (std::fabs(v.x) > moveSpeed) {
            v.x = xDirection;
            playerRb->SetVelocity(v);
        }
        playerRb->AddForce({AirForce(v.x), 0});
    } else {
        // The loss compounds per step: at 0.95, a speed of 10 is about 6 after ten steps.
        playerRb->SetVelocity({v.x * airDragMultiplier, v.y});
    }
}

float PlayerController::AirForce(float vx) const {
    // The steering force, trimmed so that the speed after the step stays within moveSpeed:
    // the speed builds up as fast as airMovementForce says, and stops at the cap.
    const float force = xDirection * airMovementForce;
    const float mass = playerRb->Mass();
    const float dt = GetWorld().FixedDeltaTime();
    // Both values are divisors below.
    if (mass <= 0 || dt <= 0) return force;
    // With moveSpeed 5, vx 4.9, force 50, mass 1 and dt 0.02, the untrimmed speed would be 5.9; it
    // is held to 5, which leaves a force of 0.1 x 1 / 0.02 = 5.
    const float reached = std::clamp(vx + force * dt / mass, -moveSpeed, moveSpeed);
    const float trimmed = (reached - vx) * mass / dt;
    // Never turn a push into a brake: a speed already at the cap keeps it.
    return force > 0 ? std::clamp(trimmed, 0.0f, force) : std::clamp(trimmed, force, 0.0f);
}

void PlayerController::KickBack() {
    if (playerRb) playerRb->AddImpulse(GetEntity().Right() * -5.0f);
    // A second kick restarts the time instead of adding to it.
    kickBackLeft = kickBackTime;
}

void PlayerController::Reflect(Reflector& r) {
    r.Field("animator", animator);
    r.Field("moveSpeed", moveSpeed);
    r.Field("dodgeRollSpeed", dodgeRollSpeed);
    r.Field("jumpForce", jumpForce);
    r.Field("airMovementForce", airMovementForce);
    r.Field("airDragMultiplier", airDragMultiplier);
    r.Field("jumpHeightMultiplier", jumpHeightMultiplier);
    r.Field("isRolling", isRolling);
    r.Field("rollTime", rollTime);
    r.Field("rollTimeLeft", rollTimeLeft);
    r.Field("rollCooldownTime", rollCooldownTime);
    r.Field("rollCooldownLeft", rollCooldownLeft);
    r.Field("kickBackTime", kickBackTime);
    r.Field("kickBackLeft", kickBackLeft);
    r.Field("xDirection", xDirection);
    r.Field("keyboardControls", keyboardControls);
    r.Field("groundCheck", groundCheck);
    // Content finds fields by these strings, so the spelling has to match the content's.
    r.Field("grounCheckRadius", grounCheckRadius);
    r.Field("whatIsGround", whatIsGround);
    r.Field("isGrounded", isGrounded);
    r.Field("crouching", crouching);
    r.Field("playerRb", playerRb);
    r.Operation("KickBack", [this] { KickBack(); });
}

DRAUG_SCRIPT(PlayerController);

}  // namespace draug::game
