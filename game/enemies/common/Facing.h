#pragma once
// Turning an enemy on foot by its x scale: `rightScale` is the x scale at which its art faces
// +x (1 for the draug and the witch, whose art faces right; -0.55 for Fenrir, drawn facing
// left at 0.55); y and z keep its size.
#include <cmath>

#include "core/Entity.h"

namespace draug::game {

// Faces `direction` (+1 or -1; 0 leaves the entity as it is).
inline void FaceDirection(Entity& self, int direction, float rightScale) {
    const float size = std::fabs(rightScale);
    if (direction > 0) self.SetLocalScale({rightScale, size, size});
    else if (direction < 0) self.SetLocalScale({-rightScale, size, size});
}

// Faces a point at x `targetX`; returns the direction now faced, or 0 when the point is level
// with the entity (which then stays as it was).
inline int FaceTowards(Entity& self, float targetX, float rightScale) {
    const float ownX = self.Position().x;
    const int direction = targetX > ownX ? 1 : targetX < ownX ? -1 : 0;
    FaceDirection(self, direction, rightScale);
    return direction;
}

}  // namespace draug::game
