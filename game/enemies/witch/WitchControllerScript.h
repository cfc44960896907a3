#pragma once
// The witch's behaviour. She patrols: flipTime seconds of walking, then a turn pause of
// flipIdleTime ("Turning"), then the other way (4 s walk, 2 s pause with the defaults; a fresh
// witch walks toward +x). The player entering her attack zone makes her stop, face the player
// and cast; the bolt leaves her hand a reaction time after the cast shows (kReactionTime), so
// even a witch just out of her portal beside the player cannot hit at once. She then waits
// out cooldownTime, counted from the cast's start; while the player stays she throws
// again after every cooldown. A wall check turns her away from the arena's walls and blinds
// her to them until her next direction change. At her own death she fires "Death" and the
// controller removes itself (its sequences end with it); once the player is dead she idles
// for good and never looks at her own death again.
//
// The walking speed is set on the Body each physics step while she walks; whenever she stops
// (turn pause, attack, death) the Body's own damping brakes her.
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug {
class Animator;
class Body;
}  // namespace draug

namespace draug::game {

class WitchControllerScript : public Script {
private:
    Ref<Body> rb;

public:
    Ref<Entity> attackZone;  // the entity named "WitchAttackZone"; kept for content, read by nothing
    TemplateRef lightningBoltPrefab;
    Ref<Entity> target;  // the player, found by name when created

private:
    Ref<Animator> animator;
    SequenceHandle walkCoroutine;  // the pending direction change, which a wall touch cancels
    int movementDirection = 1;

public:
    bool inAttackRange = false;  // written by the attack zone
    bool attacking = false;      // from an attack's start to the end of its cooldown
    bool flipIdle = false;       // during a turn pause
    bool afterAttackIdle = false;
    float cooldownTime = 2.5f;
    float flipTime = 4;
    float flipIdleTime = 2;
    float movementSpeed = 0;

private:
    float currentSpeed = 0;

public:
    bool wallTouch = false;  // from a wall touch to the next direction change: walls are ignored

    // Throws one bolt at the player unless an attack is in progress. Called by the attack zone
    // when the player enters it, and by the cooldown while the player is still inside.
    void Attack();
    // Called by a wall check that her "WitchWallCheck" child entered (only while wallTouch is
    // false): cancels the pending direction change, reverses and starts a turn pause.
    void WallTouch();
    // Called by her own OnFrame every frame once the player is dead: stands idle, throws no more.
    void AfterPlayerDead();

    int MovementDirection() const { return movementDirection; }
    float CurrentSpeed() const { return currentSpeed; }

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

private:
    void Move();
    void Flip();
    bool Dead() const;
    Sequence Cooldown();
    Sequence Throw();
    Sequence ChangeDirection();
    Sequence FlipIdle();
};

}  // namespace draug::game
