#include "enemies/common/CoinDropScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "presentation/SoundManager.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"

namespace draug::game {

void CoinDropScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    // Both are looked up before anything changes: without either the coin stays where it is.
    GameManagerScript& profile = *Ref<GameManagerScript>(GetWorld().FindScript<GameManagerScript>());
    LevelManagerScript& levelManager = *Ref<LevelManagerScript>(GetWorld().FindScript<LevelManagerScript>());
    profile.AddMoney(value);
    levelManager.UpdateMoneyText();
    levelManager.moneyEarned += 1;
    GetEntity().Destroy();
    SoundManager::PlaySound("coinPick");
}

void CoinDropScript::Reflect(Reflector& r) { r.Field("value", value); }

DRAUG_SCRIPT(CoinDropScript);

}  // namespace draug::game
