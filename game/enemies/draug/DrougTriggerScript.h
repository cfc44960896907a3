#pragma once
// The draug's sensor zone: the player entering it becomes the draug's target (whose x the
// draug faces when it swings) and is in range while inside.
#include "enemies/common/AttackRangeZone.h"
#include "enemies/draug/DraugController.h"

namespace draug::game {

class DrougTriggerScript : public PlayerZone<DraugController> {
public:
    DrougTriggerScript();

protected:
    void PlayerEntered(DraugController& draug, const ZoneEvent& other) override;
    void PlayerLeft(DraugController& draug) override;
};

}  // namespace draug::game
