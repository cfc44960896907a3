#include "enemies/common/HealthDropScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void HealthDropScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    Entity* player = other.entity.Get();
    PlayerStatus* status = player ? player->GetScript<PlayerStatus>() : nullptr;
    // A collider of the player's that is not on the entity with its health does not collect.
    if (!status) return;
    status->AddHealth(healthDropAmount);
    GetEntity().Destroy();
    SoundManager::PlaySound(GetWorld(), "healthPick");
}

void HealthDropScript::Reflect(Reflector& r) { r.Field("healthDropAmount", healthDropAmount); }

DRAUG_SCRIPT(HealthDropScript);

}  // namespace draug::game
