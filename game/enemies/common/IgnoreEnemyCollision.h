#pragma once
// Switches off the physical collisions between layers 7 and 8 for the whole scene when the
// battle starts.
#include "content/Reflect.h"

namespace draug::game {

class IgnoreEnemyCollision : public Script {
public:
    void OnBegin() override;
};

}  // namespace draug::game
