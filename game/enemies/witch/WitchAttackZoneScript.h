#pragma once
// The witch's attack zone, on her child named "WitchAttackZone": the player inside it is in
// her range, and entering it starts an attack at once (also in the middle of a turn pause).
#include "content/Reflect.h"

namespace draug::game {

class WitchControllerScript;

class WitchAttackZoneScript : public Script {
public:
    void OnCreate() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    Ref<WitchControllerScript> witchControllerScript;
};

}  // namespace draug::game
