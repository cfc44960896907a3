#include "hub/GameobjectTouchScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "input/Input.h"
#include "log/Log.h"
#include "physics/Physics.h"
#include "render/Camera.h"

namespace draug::game {

void GameobjectTouchScript::OnFrame() {
    if (highScoreBoardOpen) return;
    World& world = GetWorld();
    Vec2 screen = world.GetInput().PointerPosition();
    Camera* camera = world.MainCamera();
    Vec2 point = camera ? camera->ScreenToWorld(screen) : screen;  // without a camera, as taps do
    Entity* hit = nullptr;
    for (Collider* c : world.Physics().OverlapPoint(point)) {
        Entity& e = c->GetEntity();
        if (!hit || e.Serial() > hit->Serial()) hit = &e;
    }
    if (!hit) return;
    Log::Info("I'm hitting " + hit->Name());
    if (hit->Name() == "HighScoreBoard") SetShown(highScoreBoard, true);
}

void GameobjectTouchScript::Reflect(Reflector& r) {
    r.Field("highScoreBoardOpen", highScoreBoardOpen);
    r.Field("highScoreBoard", highScoreBoard);
}

DRAUG_SCRIPT(GameobjectTouchScript);

}  // namespace draug::game
