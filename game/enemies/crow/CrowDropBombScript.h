#pragma once
// A crow's bomb. No code moves it: it falls under its Body's gravity, through the ground and
// everything else, and is removed once it is below y = -3. The player entering its zone is
// hurt by the bomb's own EnemyAttackDamage (scaled when this bomb began, not when its crow
// did), and the bomb is gone. Either way it bursts where it ends, if it has a burst effect.
#include "content/Reflect.h"

namespace draug::game {

class CrowDropBombScript : public Script {
public:
    // Below this height a bomb that missed is removed.
    static constexpr float kRemoveBelow = -3.0f;

    TemplateRef burstEffect;  // optional: the effect left where the bomb ends

    void OnFrame() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    void Burst();
};

}  // namespace draug::game
