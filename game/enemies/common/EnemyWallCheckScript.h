#pragma once
// The sensor on the arena's walls that turns walking enemies around. A draug's wall sensor
// (a child tagged "DraugWallCheck") entering it starts that draug's WallTouch as a sequence
// of this wall script, unless the draug is already reacting to a wall; a witch's (a child
// tagged "WitchWallCheck") calls her WallTouch, unless she is already ignoring walls.
#include "content/Reflect.h"

namespace draug::game {

class EnemyWallCheckScript : public Script {
public:
    void OnZoneEnter(const ZoneEvent& other) override;
};

}  // namespace draug::game
