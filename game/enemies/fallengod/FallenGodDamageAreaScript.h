#pragma once
// The area the Fallen God's blow hits, a trigger zone on a child of the god that the hit
// animation switches on for the frames of the blow. The player entering it is hurt by the
// god's EnemyAttackDamage and thrown back, once per entry.
#include "content/Reflect.h"

namespace draug::game {

class FallenGodDamageAreaScript : public Script {
  public:
    void OnZoneEnter(const ZoneEvent& other) override;
};

}  // namespace draug::game
