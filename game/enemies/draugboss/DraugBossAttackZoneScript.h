#pragma once
// The Draug boss's reach: the player inside it is in attack range, and entering it asks for
// a strike (refused while the boss's cooldown runs, during its rise too).
#include "enemies/common/AttackRangeZone.h"
#include "enemies/draugboss/DraugBossController.h"

namespace draug::game {

class DraugBossAttackZoneScript : public AttackRangeZone<DraugBossController> {
public:
    DraugBossAttackZoneScript();
};

}  // namespace draug::game
