#pragma once
// The demon: guards the ground between two markers. It walks to the farther marker and back;
// when the player enters its trigger area it turns to the player and follows (past the
// markers too), stands and strikes within `attackDistance` (the damage area switched on by
// the strike animation's blow frame, so the strike shows before it hurts), and after each strike waits out a
// cooldown of `timer` seconds while the player stays close. The strike animation ends each
// strike by calling TriggerCooling from an animation event; without that call the demon never
// cools down. At its own death or the player's it stops for good with its zones off. It is
// moved by its position, not by a body's velocity. Facing: y angle 0 right, 180 left.
#include "content/Reflect.h"

namespace draug {
class Animator;
}

namespace draug::game {

class DemonMovementScript : public Script {
  public:
    LayerMask raycastMask;  // kept for content; nothing reads it
    float attackDistance = 0;
    float moveSpeed = 0;
    float timer = 0;
    Ref<Entity> leftLimit;
    Ref<Entity> rightLimit;
    Ref<Entity> target;
    bool inRange = false;
    Ref<Entity> attackZone;
    Ref<Entity> triggerArea;
    Ref<Entity> damageArea;

  private:
    Ref<Animator> animator;
    float distance = 0;
    bool attackMode = false;
    bool cooling = false;
    float intTimer = 0;

  public:
    // Called by the strike animation's event at the end of each strike.
    void TriggerCooling();
    // Heads for the farther marker (the right one when both are as far) and faces it.
    void SelectTarget();
    // Faces the current target: y angle 180 when the target is to the left, else 0.
    void Flip();

    bool AttackMode() const { return attackMode; }
    bool Cooling() const { return cooling; }

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

  private:
    void Move();
    bool InsideofLimits() const;
    void EnemyLogic();
    void Attack();
    void StopAttack();
    void Cooldown();
    bool Striking() const;
    void Shutdown(bool ownDeath);
};

}  // namespace draug::game
