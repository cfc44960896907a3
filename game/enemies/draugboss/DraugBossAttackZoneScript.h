#pragma once
// The Draug boss's reach: the player inside it is in attack range, and entering it asks for
// a strike (refused while the boss's cooldown runs, during its rise too).
#include "content/Reflect.h"

namespace draug::game {

class DraugBossController;

class DraugBossAttackZoneScript : public Script {
public:
    void OnCreate() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    Ref<DraugBossController> draugBossController;
};

}  // namespace draug::game
