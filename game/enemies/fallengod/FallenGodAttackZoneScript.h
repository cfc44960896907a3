#pragma once
// The reach of the Fallen God's hit attack, a trigger zone on a child of the god. The player
// entering it is struck at once unless a cooldown runs, and is then within reach (the end of
// a cooldown strikes again) until it leaves. Once the god's controller is gone the zone does
// nothing.
#include "content/Reflect.h"

namespace draug::game {

class FallenGodAttackZoneScript : public Script {
  public:
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
};

}  // namespace draug::game
