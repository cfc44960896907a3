#pragma once
// The draug's sensor zone: the player entering it becomes the draug's target (whose x the
// draug faces when it swings) and is in range while inside.
#include "content/Reflect.h"

namespace draug::game {

class DraugController;

class DrougTriggerScript : public Script {
public:
    void OnCreate() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    Ref<DraugController> draugController;
};

}  // namespace draug::game
