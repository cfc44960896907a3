#include "presentation/CameraFollow.h"

#include <algorithm>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "render/Camera.h"

namespace draug::game {

void CameraFollow::OnBegin() {
    if (auto* camera = GetEntity().GetComponent<Camera>()) baseHalfHeight_ = camera->halfHeight;
    baseY_ = GetEntity().Position().y;
}

void CameraFollow::Keep(Entity* thing, float halfWidth, float height) {
    focus_ = thing;
    focusHalfWidth_ = std::max(0.0f, halfWidth);
    focusHeight_ = std::max(0.0f, height);
}

void CameraFollow::OnPhysicsStep() { Follow(); }

void CameraFollow::Follow() {
    if (!player) return;
    Vec3 target = player->Position() + offset;
    float t = std::clamp(smoothing * FixedDeltaTime(), 0.0f, 1.0f);
    auto* camera = GetEntity().GetComponent<Camera>();
    Vec2 screen = GetWorld().ScreenSize();
    Entity* thing = focus_.Get();
    if (camera && thing && baseHalfHeight_ > 0 && screen.y > 0 && thing->ActiveInHierarchy()) {
        const float aspect = screen.x / screen.y;
        const float px = player->Position().x, fx = thing->Position().x;
        const float fl = fx - focusHalfWidth_, fr = fx + focusHalfWidth_;
        float halfHeight = baseHalfHeight_;
        float hw = halfHeight * aspect;
        // The camera x that shows the whole thing, and the one that keeps the player in view.
        float lo = std::max(fr - hw, px - hw + playerMargin), hi = std::min(fl + hw, px + hw - playerMargin);
        if (lo <= hi) {
            target.x = std::clamp(target.x, lo, hi);
        } else {
            const float left = std::min(fl, px - playerMargin), right = std::max(fr, px + playerMargin);
            if (maxHalfHeight > baseHalfHeight_) halfHeight = std::min(maxHalfHeight, (right - left) / 2 / aspect);
            hw = halfHeight * aspect;
            // As much of the thing as the view holds beside the player.
            target.x = std::clamp((left + right) / 2, px - hw + playerMargin, px + hw - playerMargin);
        }
        // Its top below the HUD: the view's top share, drawn back about the ground line, ends at
        // groundLine + halfHeight x (share of the ground line over the camera + 1 - 2 x headroom).
        const float below = (baseY_ - groundLine) / baseHalfHeight_ + 1 - 2 * headroom;
        const float top = thing->Position().y + focusHeight_ - groundLine;
        if (maxHalfHeight > baseHalfHeight_ && below > 0 && top / below > halfHeight)
            halfHeight = std::min(maxHalfHeight, top / below);
        // Never wider than what a 16:9 view sees between the markers: the scenery ends there.
        Entity* l = cameraXLeftYBottomLimit.Get();
        Entity* r = cameraXRightYTopLimit.Get();
        if (l && r && r->Position().x >= l->Position().x) {
            const float widest = ((r->Position().x - l->Position().x) / 2 + baseHalfHeight_ * 16.0f / 9.0f) / aspect;
            halfHeight = std::max(baseHalfHeight_, std::min(halfHeight, widest));
        }
        // Drawing back keeps up with a leap; coming in again glides.
        const float rate = halfHeight > camera->halfHeight ? std::min(1.0f, 4 * t) : t;
        camera->halfHeight += (halfHeight - camera->halfHeight) * rate;
    } else if (camera && baseHalfHeight_ > 0) {
        camera->halfHeight += (baseHalfHeight_ - camera->halfHeight) * t;
    }
    Vec3 p = GetEntity().Position();
    GetEntity().SetPosition(p + (target - p) * t);
}

float CameraFollow::ExtraHalfWidth() const {
    // The markers are placed for a 16:9 picture at the camera's own half height; a wider one,
    // or one drawn back, sees this much more on each side.
    auto* camera = GetEntity().GetComponent<Camera>();
    Vec2 screen = GetWorld().ScreenSize();
    if (!camera || !(screen.y > 0)) return 0;
    const float base = baseHalfHeight_ > 0 ? baseHalfHeight_ : camera->halfHeight;
    return camera->halfHeight * screen.x / screen.y - base * 16.0f / 9.0f;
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
    // Drawn back, the ground line keeps its height on the screen.
    if (auto* camera = GetEntity().GetComponent<Camera>(); camera && maxHalfHeight > 0 && baseHalfHeight_ > 0)
        p.y = groundLine + (p.y - groundLine) * camera->halfHeight / baseHalfHeight_;
    if (!(p == GetEntity().Position())) GetEntity().SetPosition(p);
}

void CameraFollow::Reflect(Reflector& r) {
    r.Field("player", player);
    r.Field("offset", offset);
    r.Field("smoothing", smoothing);
    r.Field("cameraXLeftYBottomLimit", cameraXLeftYBottomLimit);
    r.Field("cameraXRightYTopLimit", cameraXRightYTopLimit);
    r.Field("playerMargin", playerMargin);
    r.Field("maxHalfHeight", maxHalfHeight);
    r.Field("groundLine", groundLine);
    r.Field("headroom", headroom);
}

DRAUG_SCRIPT(CameraFollow);

}  // namespace draug::game
