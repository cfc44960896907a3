#pragma once
// The demon's trigger area, active while the demon is not engaged: the player entering it
// becomes the demon's target; the area switches itself off and the attack zone on.
#include "content/Reflect.h"

namespace draug::game {

class DemonMovementScript;

class TriggerAreaCheck : public Script {
  public:
    Ref<DemonMovementScript> demonMovementScript;

    void OnCreate() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
