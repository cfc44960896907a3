#pragma once
// The witch's attack zone, on her child named "WitchAttackZone": the player inside it is in
// her range, and entering it starts an attack at once (also in the middle of a turn pause).
#include "enemies/common/AttackRangeZone.h"
#include "enemies/witch/WitchControllerScript.h"

namespace draug::game {

class WitchAttackZoneScript : public AttackRangeZone<WitchControllerScript> {
public:
    WitchAttackZoneScript();
};

}  // namespace draug::game
