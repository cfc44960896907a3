#pragma once
// An enemy's floating health bar: a screen-space slider that follows the enemy at a world
// offset. It sits on a child entity of the enemy; the slider's own entity is shown while the
// enemy is hurt and hidden at full health, at death and once the player is dead.
#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class EnemyHealthbar : public Script {
public:
    Ref<Slider> slider;
    Vec3 offset{};

    // Shows the bar below the maximum, hides it otherwise, and sets its value and maximum.
    virtual void SetHealth(float health, float maxHealth);

    void OnLateFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
