#pragma once
// The draug's attack zone: the player inside it is in attack range, and entering it starts
// a swing (also while the draug is still arriving).
#include "content/Reflect.h"

namespace draug::game {

class DraugController;

class DrougAttackZoneScript : public Script {
public:
    void OnCreate() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    Ref<DraugController> draugController;
};

}  // namespace draug::game
