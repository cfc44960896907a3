#pragma once
// A way out of a scene: the player (by tag) walking into the door's zone loads `scene` at the
// end of the frame. The longhouse's door to the wild trail and the trail's way back.
#include <string>

#include "content/Reflect.h"

namespace draug::game {

class SceneDoorScript : public Script {
  public:
    std::string scene;

    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
