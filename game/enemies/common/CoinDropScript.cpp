#include "enemies/common/CoinDropScript.h"

#include "common/Battle.h"
#include "common/MoneyShown.h"
#include "common/Profile.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void CoinDropScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    // The profile is looked up before anything changes: without it the coin stays where it is.
    // A scene without a battle (the wild trail) counts no battle coins and shows the money on
    // its money display.
    Profile& profile = *Ref<Profile>(GetWorld().FindScript<Profile>());
    profile.AddMoney(value);
    if (Battle* battle = GetWorld().FindScript<Battle>()) {
        battle->CoinPickedUp(value);
    } else if (MoneyShown* display = GetWorld().FindScript<MoneyShown>()) {
        display->Show();
    }
    GetEntity().Destroy();
    SoundManager::PlaySound(GetWorld(), "coinPick");
}

void CoinDropScript::Reflect(Reflector& r) { r.Field("value", value); }

DRAUG_SCRIPT(CoinDropScript);

}  // namespace draug::game
