#include "presentation/ParallaxBackground.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "render/Camera.h"

namespace draug::game {

void ParallaxBackground::OnBegin() {
    if (Camera* camera = GetWorld().MainCamera()) cameraTransform = &camera->GetEntity();
    if (Entity* camera = cameraTransform.Get()) lastCameraPosition = camera->Position();
}

// A scene without a camera (or one whose camera is gone) leaves the layer where it is.
void ParallaxBackground::OnLateFrame() {
    Entity* camera = cameraTransform.Get();
    if (!camera) return;
    const Vec3 now = camera->Position();
    const float dx = now.x - lastCameraPosition.x;
    const float dy = now.y - lastCameraPosition.y;
    Entity& self = GetEntity();
    const Vec3 p = self.Position();
    self.SetPosition(
        {p.x + dx * parallaxEffectMultiplier.x, p.y + dy * parallaxEffectMultiplier.y, p.z});
    // The layer's move moves the camera only when the camera rides inside it.
    bool carried = false;
    for (const Entity* e = camera->Parent(); e && !carried; e = e->Parent()) carried = e == &self;
    lastCameraPosition = carried ? camera->Position() : now;
}

void ParallaxBackground::Reflect(Reflector& r) {
    r.Field("parallaxEffectMultiplier", parallaxEffectMultiplier);
    r.Field("cameraTransform", cameraTransform);
    r.Field("lastCameraPosition", lastCameraPosition);
}

DRAUG_SCRIPT(ParallaxBackground);

}  // namespace draug::game
