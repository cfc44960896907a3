#include "enemies/common/CoinDropScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/MoneyDisplayScript.h"
#include "presentation/SoundManager.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"

namespace draug::game {

void CoinDropScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    // The profile is looked up before anything changes: without it the coin stays where it is.
    // A scene without a level manager (the wild trail) counts no battle coins and shows the
    // money on its money display.
    GameManagerScript& profile = *Ref<GameManagerScript>(GetWorld().FindScript<GameManagerScript>());
    profile.AddMoney(value);
    if (LevelManagerScript* levelManager = GetWorld().FindScript<LevelManagerScript>()) {
        levelManager->CoinPickedUp(value);
    } else if (MoneyDisplayScript* display = GetWorld().FindScript<MoneyDisplayScript>()) {
        display->Show();
    }
    GetEntity().Destroy();
    SoundManager::PlaySound(GetWorld(), "coinPick");
}

void CoinDropScript::Reflect(Reflector& r) { r.Field("value", value); }

DRAUG_SCRIPT(CoinDropScript);

}  // namespace draug::game
