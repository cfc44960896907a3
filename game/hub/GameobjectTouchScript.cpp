/*
 * Unless highScoreBoardOpen is set, it turns the pointer position into a world point every frame,
 * picks one entity among the colliders there and logs its name when it differs from the remembered
 * one.
 */
#include "hub/GameobjectTouchScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "input/Input.h"
#include "log/Log.h"
#include "physics/Physics.h"
#include "render/Camera.h"

namespace draug::game {

void GameobjectTouchScript::OnFrame() {
    if (highScoreBoardOpen) return;
    World& world = GetWorld();
    Input& input = world.GetInput();
    Entity* hit = nullptr;
    if (!input.PointerOnUi()) {
        Camera* camera = world.MainCamera();
        Vec2 screen = input.PointerPosition();
        Vec2 point = camera ? camera->ScreenToWorld(screen) : screen;  // without a camera, as taps do
        for (Collider* c : world.Physics().OverlapPoint(point)) {
            Entity& e = c->GetEntity();
            // With serials 4, 9 and 7 under the pointer, 9 wins whatever order the query returns.
            if (!hit || e.Serial() > hit->Serial()) hit = &e;
        }
    }
    // A line for a change, not for every frame the pointer rests.
    if (hit == lastHit.Get()) return;
    // Null is remembered too, so leaving an entity and coming back to it logs its name again.
    lastHit = hit;
    if (hit) Log::Info("I'm hitting " + hit->Name());
}

void GameobjectTouchScript::Reflect(Reflector& r) {
    r.Field("highScoreBoardOpen", highScoreBoardOpen);
    r.Field("highScoreBoard", highScoreBoard);
}

DRAUG_SCRIPT(GameobjectTouchScript);

}  // namespace draug::game
