#pragma once
// The demon's attack zone, active while the demon is engaged: while the player is inside it
// keeps the demon facing the player (not during a strike); when the player leaves it ends the
// chase, switches itself off and the trigger area back on, and sends the demon to the
// farther marker.
#include "content/Reflect.h"

namespace draug {
class Animator;
}

namespace draug::game {

class DemonMovementScript;

class AttackZoneScript : public Script {
  public:
    Ref<DemonMovementScript> demonMovementScript;
    bool inRange = false;
    Ref<Animator> animator;

    void OnCreate() override;
    void OnFrame() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
