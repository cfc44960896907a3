#pragma once
// A bolt of the Fallen God's lightning. The god sets `moveVertical` and the rotation before
// the bolt's first hook and places it. Every physics step drives one axis of its Body at
// moveSpeed (down, or toward -x) and leaves the other as it is. It bursts into `explotion`
// where it is when it touches the player (hurting the player through its own
// EnemyAttackDamage) or once it is below y -3.0 or left of x -13.0 (no damage). Nothing else
// stops it: its collider is a trigger, so the ground and the walls let it through, and it
// flies on after the god or the player has died.
#include "content/Reflect.h"

namespace draug {
class Body;
}

namespace draug::game {

class FallenGodLightningScript : public Script {
  public:
    float moveSpeed = 0;
    bool moveVertical = false;
    TemplateRef explotion;

  private:
    Ref<Body> rb;

  public:
    void OnBegin() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

  private:
    void Burst();
};

}  // namespace draug::game
