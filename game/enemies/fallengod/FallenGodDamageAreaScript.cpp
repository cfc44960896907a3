#include "enemies/fallengod/FallenGodDamageAreaScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "player/PlayerController.h"

namespace draug::game {

void FallenGodDamageAreaScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    Ref<EnemyAttackDamage>(GetEntity().GetScriptInParent<EnemyAttackDamage>())->GiveDamage();
    // A player that died of the blow has no live controller left to throw back.
    if (PlayerController* player = GetWorld().FindScript<PlayerController>()) player->KickBack();
}

DRAUG_SCRIPT(FallenGodDamageAreaScript);

}  // namespace draug::game
