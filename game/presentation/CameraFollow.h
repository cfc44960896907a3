#pragma once
// Glides the camera after the player, `offset` away, closing `smoothing` x step of the
// remaining distance every physics step; every frame it then keeps the camera inside the
// rectangle of two markers (x right, then left; y top, then bottom). z is never limited. The
// markers are placed for a 16:9 picture: on a wider or narrower screen the x limits move in or
// out by the difference in half width, so the view's edges stop where a 16:9 view's would.
//
// A thing the player must watch (a boss, through its CameraFocus) is kept wholly in view as
// long as the player, `playerMargin` inside the view's edge, can be too; when both do not fit,
// a camera with `maxHalfHeight` above its own half height draws back, up to that, keeping the
// world's `groundLine` where it stands on the screen (the on-screen controls sit over the
// ground below it), and otherwise the player wins. It also draws back while the thing's top
// would rise into the screen's top `headroom` (a share of its height: the HUD). Drawn back,
// it never shows more than a 16:9 view sees between the markers: the scenery ends there.
#include "content/Reflect.h"

namespace draug::game {

class CameraFollow : public Script {
public:
    Ref<Entity> player;
    Vec3 offset;
    float smoothing = 2;  // per second
    Ref<Entity> cameraXLeftYBottomLimit;
    Ref<Entity> cameraXRightYTopLimit;
    float playerMargin = 1;    // world units between the player and the view's edge, with a focus
    float maxHalfHeight = 0;   // how far it may draw back for a focus; 0: never
    float groundLine = 0;      // world y that keeps its place on the screen as it draws back
    float headroom = 0.2f;     // the top share of the screen a focus is kept out of

    // Keeps `halfWidth` world units each side of the entity's x, and `height` above it, in
    // view while it lives.
    void Keep(Entity* thing, float halfWidth, float height);

    void OnBegin() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

private:
    void Follow();
    float ExtraHalfWidth() const;  // on each side, over a 16:9 view; negative when narrower
    Ref<Entity> focus_;
    float focusHalfWidth_ = 0, focusHeight_ = 0;
    float baseHalfHeight_ = 0;  // the camera's own, as the scene set it
    float baseY_ = 0;           // and where it stood
};

}  // namespace draug::game
