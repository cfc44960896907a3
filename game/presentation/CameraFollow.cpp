#include "presentation/CameraFollow.h"

#include <algorithm>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "render/Camera.h"

namespace draug::game {

void CameraFollow::OnPhysicsStep() { Follow(); }

void CameraFollow::Follow() {
    if (!player) return;
    Vec3 target = player->Position() + offset;
    float t = std::clamp(smoothing * FixedDeltaTime(), 0.0f, 1.0f);
    Vec3 p = GetEntity().Position();
    GetEntity().SetPosition(p + (target - p) * t);
}

float CameraFollow::ExtraHalfWidth() const {
    // The markers are placed for a 16:9 picture; a wider one sees this much more on each side.
    auto* camera = GetEntity().GetComponent<Camera>();
    Vec2 screen = GetWorld().ScreenSize();
    if (!camera || !(screen.y > 0)) return 0;
    return camera->halfHeight * (screen.x / screen.y - 16.0f / 9.0f);
}

void CameraFollow::OnFrame() {
    Vec3 p = GetEntity().Position();
    // The view's edges stop where a 16:9 view's would: a wider screen shows more at the sides,
    // never past the arena's walls; a narrower one may go as far as that view saw.
    float extra = ExtraHalfWidth();
    Entity* right = cameraXRightYTopLimit.Get();
    Entity* left = cameraXLeftYBottomLimit.Get();
    if (right && left && extra > 0) {
        float r = right->Position().x, l = left->Position().x;
        if (l <= r && l + extra > r - extra) {
            // Wider than the arena: the middle.
            p.x = (l + r) / 2;
            right = left = nullptr;
        }
    }
    // Each test sees what the one before it left: with the markers crossed, the left one wins.
    if (right) {
        if (p.x > right->Position().x - extra) p.x = right->Position().x - extra;
    }
    if (left) {
        if (p.x < left->Position().x + extra) p.x = left->Position().x + extra;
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
