#include "hub/ShopTouchScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void ShopTouchScript::OnBegin() { shopScript = GetWorld().FindScript<ShopScript>(); }

void ShopTouchScript::OnTapped() {
    if (!hub::IsShowing(exclamationMark)) return;
    ShopScript* shop = shopScript.Get();
    if (!shop) return;
    shop->storeWindowOpen = true;
    SetShown(shop->shopUI, true);
    SoundManager::PlaySound("shopkeeper");
}

void ShopTouchScript::Reflect(Reflector& r) {
    r.Field("shopScript", shopScript);
    r.Field("exclamationMark", exclamationMark);
}

DRAUG_SCRIPT(ShopTouchScript);

}  // namespace draug::game
