/*
 * Two coroutines run one after the other: ScaleUp grows the portal, creates the witch and starts
 * ScaleDown, which shrinks it and destroys the entity.
 */
#include "enemies/witch/WitchSpawnPortalScript.h"

#include "content/Content.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"

namespace draug::game {

namespace {
constexpr float kOpenScaleX = 3;
// The waits are a fraction of the frame, so each phase advances exactly once per frame.
constexpr float kGrowWait = 0.2f;
constexpr float kShrinkWait = 0.3f;
}  // namespace

void WitchSpawnPortalScript::OnBegin() {
    // Replaces any value the content gave the field. At 7 per second, an x scale that starts at 0
    // reaches 3 after about 0.43 seconds of game time.
    scaleChange = {7, 9, 0};
    Start(ScaleUp());
}

Sequence WitchSpawnPortalScript::ScaleUp() {
    Entity& portal = GetEntity();
    while (portal.LocalScale().x < kOpenScaleX) {
        const float dt = DeltaTime();
        portal.SetLocalScale(portal.LocalScale() + scaleChange * dt);
        co_await Wait(kGrowWait * dt);
    }
    // If no entity comes back, the witch is skipped and the portal still closes.
    if (Entity* witch = GetWorld().Content()->Instantiate(GetWorld(), witchPrefab)) witch->SetPosition(portal.Position());
    Start(ScaleDown());
}

Sequence WitchSpawnPortalScript::ScaleDown() {
    Entity& portal = GetEntity();
    while (portal.LocalScale().x > 0) {
        const float dt = DeltaTime();
        portal.SetLocalScale(portal.LocalScale() - scaleChange * dt);
        co_await Wait(kShrinkWait * dt);
    }
    portal.Destroy();
}

void WitchSpawnPortalScript::Reflect(Reflector& r) {
    r.Field("scaleChange", scaleChange);
    r.Field("scaleChanged", scaleChanged);
    r.Field("witchPrefab", witchPrefab);
}

DRAUG_SCRIPT(WitchSpawnPortalScript);

}  // namespace draug::game
