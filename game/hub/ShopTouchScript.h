#pragma once
// The shopkeeper's side of the shop: a tap on the shopkeeper opens the shop window while the
// shop's exclamation mark shows, with the shopkeeper's greeting.
#include "hub/PanelTouchScript.h"
#include "hub/ShopScript.h"

namespace draug::game {

inline constexpr char kShopPanelField[] = "shopScript";
using ShopTouchScript = PanelTouchScript<ShopScript, &ShopScript::OpenShopUI, kShopPanelField>;

}  // namespace draug::game
