#pragma once
// For a scene without a level manager, and so without a game-over screen (the wild trail):
// `delay` seconds of game time after the player has died, the player wakes in the `scene`
// (the longhouse). What was picked up is already in the profile.
#include <string>

#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class ReturnHomeScript : public Script {
  public:
    std::string scene = "Longhouse_2";
    float delay = 3;

    void OnFrame() override;
    void Reflect(Reflector& r) override;

  private:
    Sequence GoHome();
    bool going = false;
};

}  // namespace draug::game
