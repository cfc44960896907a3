#pragma once
// What the two walking bosses (the Draug boss and the Peikko) share: the player as target,
// walking at walkSpeed toward it, facing it, and the end of all driving by code at the
// boss's own death or the player's. Each boss's own controller adds its strike and timing.
//
// Facing: the artwork faces +x at scale 1; a boss at or right of the player's x faces and
// walks left (equal x counts as the player being on the left), else right; positions that do
// not compare (a not-a-number coordinate) change nothing.
#include "content/Reflect.h"

namespace draug {
class Animator;
class Body;
}  // namespace draug

namespace draug::game {

class BossController : public Script {
protected:
    Ref<Body> rb;

public:
    Ref<Entity> target;

protected:
    Ref<Entity> attackZone;
    Ref<Animator> animator;

public:
    float walkSpeed = 0;
    float cooldownTime = 0;  // seconds of one strike, from its start to the next decision

protected:
    int movementDirection = 0;  // -1 or +1 once the boss has turned, 0 before

public:
    bool attaking = false;  // standing or striking: no walking while true
    bool inAttackRange = false;

    int MovementDirection() const { return movementDirection; }
    // One strike of the boss's own.
    virtual void Attack() = 0;

protected:
    // OnCreate: the animator and the entity named "Player".
    void FindAnimatorAndTarget();
    // OnBegin: standing at first; the Body and the entity named `attackZoneName`.
    void BeginStanding(const char* attackZoneName);
    // OnFrame: the controller removes itself once the player is dead (its sequences stop,
    // the current animation stays), and at its own death also plays `deathState` and stops
    // walking. Removal ends the hooks from the next frame on.
    void StopWhenDone(const char* deathState);
    bool Dead() const;
    void Flip();
    // Faces the player and walks on; the vertical velocity stays as it was.
    void Move();
    // What follows a strike's cooldown: while the player is still in range, the boss turns
    // toward it and strikes again; else it stands no more and plays `walkState`.
    void StrikeAgainOrWalk(const char* walkState);
    void ReflectShared(Reflector& r);
};

}  // namespace draug::game
