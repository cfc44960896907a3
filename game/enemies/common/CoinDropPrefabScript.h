#pragma once
// Leaves one coin where the enemy stands; the second step of the enemy's death.
#include "content/Reflect.h"

namespace draug::game {

class CoinDropPrefabScript : public Script {
public:
    TemplateRef coinDropPrefab;

    void CoinDrop();
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
