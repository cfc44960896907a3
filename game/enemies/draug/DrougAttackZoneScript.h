#pragma once
// The draug's attack zone: the player inside it is in attack range, and entering it starts
// a swing (also while the draug is still arriving).
#include "enemies/common/AttackRangeZone.h"
#include "enemies/draug/DraugController.h"

namespace draug::game {

class DrougAttackZoneScript : public AttackRangeZone<DraugController> {
public:
    DrougAttackZoneScript();
};

}  // namespace draug::game
