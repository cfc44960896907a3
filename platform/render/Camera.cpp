#include "render/Camera.h"

#include "core/Entity.h"
#include "core/World.h"

namespace draug {

float Camera::PixelsPerUnit() const { return GetWorld().ScreenSize().y / (2.0f * halfHeight); }

Vec2 Camera::WorldToScreen(Vec3 world) const {
    Vec2 screen = GetWorld().ScreenSize();
    Vec3 c = GetEntity().Position();
    float ppu = PixelsPerUnit();
    return {screen.x * 0.5f + (world.x - c.x) * ppu, screen.y * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
    Vec2 screen = GetWorld().ScreenSize();
    Vec3 c = GetEntity().Position();
    float ppu = PixelsPerUnit();
    return {c.x + (s.x - screen.x * 0.5f) / ppu, c.y - (s.y - screen.y * 0.5f) / ppu};
}

}  // namespace draug
