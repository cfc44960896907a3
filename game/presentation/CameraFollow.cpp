#include "presentation/CameraFollow.h"

#include <algorithm>

#include "core/ScriptRegistry.h"

namespace draug::game {

void CameraFollow::OnPhysicsStep() { Follow(); }

void CameraFollow::Follow() {
    if (!player) return;
    Vec3 target = player->Position() + offset;
    float t = std::clamp(smoothing * FixedDeltaTime(), 0.0f, 1.0f);
    Vec3 p = GetEntity().Position();
    GetEntity().SetPosition(p + (target - p) * t);
}

void CameraFollow::OnFrame() {
    Vec3 p = GetEntity().Position();
    // Each test sees what the one before it left: with the markers crossed, the left one wins.
    if (Entity* right = cameraXRightYTopLimit.Get()) {
        if (p.x > right->Position().x) p.x = right->Position().x;
    }
    if (Entity* left = cameraXLeftYBottomLimit.Get()) {
        if (p.x < left->Position().x) p.x = left->Position().x;
    }
    if (Entity* top = cameraXRightYTopLimit.Get()) {
        if (p.y > top->Position().y) p.y = top->Position().y;
    }
    if (Entity* bottom = cameraXLeftYBottomLimit.Get()) {
        if (p.y < bottom->Position().y) p.y = bottom->Position().y;
    }
    if (!(p == GetEntity().Position())) GetEntity().SetPosition(p);
}

void CameraFollow::Reflect(Reflector& r) {
    r.Field("player", player);
    r.Field("offset", offset);
    r.Field("smoothing", smoothing);
    r.Field("cameraXLeftYBottomLimit", cameraXLeftYBottomLimit);
    r.Field("cameraXRightYTopLimit", cameraXRightYTopLimit);
}

DRAUG_SCRIPT(CameraFollow);

}  // namespace draug::game
