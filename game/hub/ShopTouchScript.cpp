#include "hub/ShopTouchScript.h"

#include "core/ScriptRegistry.h"
#include "presentation/SoundManager.h"

namespace draug::game {

ShopTouchScript::ShopTouchScript() : PanelTouchScript("shopScript") {}

void ShopTouchScript::Open(ShopScript& shop) {
    shop.storeWindowOpen = true;
    SetShown(shop.shopUI, true);
    SoundManager::PlaySound("shopkeeper");
}

DRAUG_SCRIPT(ShopTouchScript);

}  // namespace draug::game
