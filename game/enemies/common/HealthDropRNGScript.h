#pragma once
// By chance leaves a health pick-up half a unit to the right of the enemy; the first step of
// the enemy's death. A draw from dropRNGMin (included) to dropRNGMax (excluded) that comes
// out 1 drops it: 0 and 4 give one chance in four, and the defaults (0, 0) never drop.
#include "content/Reflect.h"

namespace draug::game {

class HealthDropRNGScript : public Script {
public:
    TemplateRef HealthDrop;
    int dropRNGMin = 0;
    int dropRNGMax = 0;

    void DropRNG();
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
