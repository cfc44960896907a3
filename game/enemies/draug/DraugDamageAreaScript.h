#pragma once
// The damage area of the draug's blow: the player entering it is hurt by the draug's
// EnemyAttackDamage, once per entry.
#include "content/Reflect.h"

namespace draug::game {

class DraugDamageAreaScript : public Script {
public:
    void OnZoneEnter(const ZoneEvent& other) override;
};

}  // namespace draug::game
