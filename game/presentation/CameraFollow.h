#pragma once
// Glides the camera after the player, `offset` away, closing `smoothing` x step of the
// remaining distance every physics step; every frame it then keeps the camera inside the
// rectangle of two markers (x right, then left; y top, then bottom). z is never limited. The
// markers are placed for a 16:9 picture: on a wider or narrower screen the x limits move in or
// out by the difference in half width, so the view's edges stop where a 16:9 view's would.
#include "content/Reflect.h"

namespace draug::game {

class CameraFollow : public Script {
public:
    Ref<Entity> player;
    Vec3 offset;
    float smoothing = 2;  // per second
    Ref<Entity> cameraXLeftYBottomLimit;
    Ref<Entity> cameraXRightYTopLimit;

    void OnPhysicsStep() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

private:
    void Follow();
    float ExtraHalfWidth() const;  // on each side, over a 16:9 view; negative when narrower
};

}  // namespace draug::game
