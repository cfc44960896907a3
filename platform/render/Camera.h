#pragma once
// The main camera: orthographic, world units, y up. Its entity's position is the centre of the
// view; `halfHeight` world units are visible above and below it. Screen coordinates are the
// logical resolution's pixels, origin top-left, y down.
#include "core/Component.h"
#include "core/Math.h"

namespace draug {

class Camera : public Component {
public:
    float halfHeight = 5.0f;
    Color background{0.08f, 0.09f, 0.12f, 1};

    Vec2 WorldToScreen(Vec3 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    float PixelsPerUnit() const;  // logical pixels per world unit
};

}  // namespace draug
