#pragma once
// The shopkeeper's side of the shop: a tap on the shopkeeper opens the shop window while the
// shop's exclamation mark shows, with the shopkeeper's greeting.
#include "hub/PanelTouchScript.h"
#include "hub/ShopScript.h"

namespace draug::game {

class ShopTouchScript : public PanelTouchScript<ShopScript> {
public:
    ShopTouchScript();

protected:
    void Open(ShopScript& shop) override;
};

}  // namespace draug::game
