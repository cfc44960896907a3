#pragma once
// The player's on-screen health bar: a slider of the battle's user interface. PlayerStatus
// sets its range to the profile's maximum health when the battle begins and moves its value
// with every hit and pick-up.
#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class HealthBarScript : public Script {
public:
    Ref<Slider> healthSlider;

    void SetMaxHealth(int health);  // maximum and value = health
    void UpdateHealth(int health);  // value = health

    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
