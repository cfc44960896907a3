/*
 * Converts between world units and logical screen pixels, and makes cameras loadable from content.
 * Both conversions scale by PixelsPerUnit about the entity's position, so each undoes the other.
 * During static initialisation the content loader is registered along with a world setup step,
 * which gives each world a way to find its current camera and to turn screen points into world
 * points.
 */
#include "render/Camera.h"

#include "content/PartFields.h"
#include "core/Entity.h"
#include "core/Registry.h"
#include "core/World.h"
#include "core/WorldRooms.h"

namespace draug {

float Camera::PixelsPerUnit() const { return GetWorld().ScreenSize().y / (2.0f * halfHeight); }

Vec2 Camera::WorldToScreen(Vec3 world) const {
    Vec2 screen = GetWorld().ScreenSize();
    Vec3 c = GetEntity().Position();
    float ppu = PixelsPerUnit();
    // World y runs up and screen y down, hence the minus: on a 360 pixel high screen with
    // halfHeight 5, ppu is 36, and a point 2 units above the centre lands at 180 - 72 = 108.
    return {screen.x * 0.5f + (world.x - c.x) * ppu, screen.y * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
    Vec2 screen = GetWorld().ScreenSize();
    Vec3 c = GetEntity().Position();
    float ppu = PixelsPerUnit();
    return {c.x + (s.x - screen.x * 0.5f) / ppu, c.y - (s.y - screen.y * 0.5f) / ppu};
}

// ---- The content part "camera".

namespace {
using nlohmann::json;
using part::CheckKeys;
using part::Get;
using part::ReadNumbers;

void LoadCamera(Entity& e, const json& j, LoadContext& ctx) {
    CheckKeys(j, {"halfHeight", "background"}, ctx, &e, "camera");
    auto* cam = e.AddComponent<Camera>();
    cam->halfHeight = Get<float>(j, "halfHeight", 5.0f, ctx, &e, "camera");
    if (j.contains("background")) {
        auto f = ReadNumbers(j["background"], 3, 4, ctx, &e, "background");
        cam->background = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
    }
}

Camera* FirstLiveCamera(const World& w) {
    Camera* found = nullptr;
    w.ForEachComponent<Camera>([&found](Camera* c) {
        // The first match in visiting order wins; with no active camera the result stays null.
        if (!found && c->GetEntity().ActiveInHierarchy() && !c->GetEntity().IsDestroyPending()) found = c;
    });
    return found;
}

const bool kCameraPart = [] {
    RegisterPart("camera", LoadCamera);
    AddWorldSetup([](World& w) {
        WorldRooms::InstallCameras(w, FirstLiveCamera, [](const Camera& c, Vec2 screen) { return c.ScreenToWorld(screen); });
    });
    return true;
}();

}  // namespace

}  // namespace draug
