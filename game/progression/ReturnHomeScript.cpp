/*
 * Polls the player's status until it finds the player dead, then starts a single sequence that
 * waits and loads the scene.
 */
#include "progression/ReturnHomeScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "player/PlayerStatus.h"

namespace draug::game {

void ReturnHomeScript::OnFrame() {
    if (going) return;
    const PlayerStatus* player = GetWorld().FindScript<PlayerStatus>();
    if (!player || !player->isDead) return;
    // Raised before the start, or the next frame would start a second GoHome.
    going = true;
    Start(GoHome());
}

Sequence ReturnHomeScript::GoHome() {
    co_await Wait(delay);
    GetWorld().LoadScene(scene);
}

void ReturnHomeScript::Reflect(Reflector& r) {
    r.Field("scene", scene);
    r.Field("delay", delay);
    r.Field("going", going);
}

DRAUG_SCRIPT(ReturnHomeScript);

}  // namespace draug::game
