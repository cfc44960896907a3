#pragma once
// Something the player must watch while it lives (a boss and its wind-up): as it begins it
// asks the scene's CameraFollow to keep `halfWidth` world units each side of it, and `height`
// above it (its body's top, where it leaps), in view.
#include "content/Reflect.h"

namespace draug::game {

class CameraFocus : public Script {
public:
    float halfWidth = 1;
    float height = 2;

    void OnBegin() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
