#pragma once
// Glides the camera after the player, `offset` away, closing `smoothing` x step of the
// remaining distance every physics step; every frame it then keeps the camera inside the
// rectangle of two markers (x right, then left; y top, then bottom). z is never limited.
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
};

}  // namespace draug::game
