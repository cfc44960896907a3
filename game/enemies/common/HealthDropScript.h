#pragma once
// A health pick-up lying in the arena. The player touching its zone is healed by
// healthDropAmount (nothing at full health) and the pick-up is gone either way.
#include "content/Reflect.h"

namespace draug::game {

class HealthDropScript : public Script {
public:
    int healthDropAmount = 0;

    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
