#pragma once
// A background layer that follows a share of every camera move, per axis: 0 keeps it fixed
// in the world, 1 keeps it fixed on the screen. It runs after every frame hook, so the
// camera's follow and shake of this frame are both in the move. The layer adds up relative
// moves from its design-time position; nothing recomputes it from the camera, so a picture
// wide enough for the camera's whole travel is content's business.
#include "content/Reflect.h"

namespace draug::game {

class ParallaxBackground : public Script {
  private:
    Vec2 parallaxEffectMultiplier;
    Ref<Entity> cameraTransform;
    Vec3 lastCameraPosition;

  public:
    // For layers built in code; content sets the field by its name.
    void SetParallaxEffectMultiplier(Vec2 m) { parallaxEffectMultiplier = m; }

    void OnBegin() override;
    void OnLateFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
