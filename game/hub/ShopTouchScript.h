#pragma once
// The shopkeeper's side of the shop: a tap on the shopkeeper's collider opens the shop window,
// but only while the exclamation mark shows (the player stands in the shop's zone).
#include "content/Reflect.h"
#include "hub/ShopScript.h"

namespace draug::game {

class ShopTouchScript : public Script {
    Ref<ShopScript> shopScript;  // the first ShopScript of the scene, found when this begins

public:
    Ref<Entity> exclamationMark;  // the shop's mark (the same entity as its shopExclamationMark)

    void OnBegin() override;
    void OnTapped() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
