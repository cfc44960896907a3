#pragma once
// A boss's health bar: the boss's EnemyHealthbar, but laid out on screen by content (the top
// of the screen, with the boss's name on a label inside the slider's entity) instead of
// following the boss, and shown for the whole fight, from the boss's arrival to its death.
// EnemyHealth hides it at the death and once the player is dead, like every enemy's bar.
#include "enemies/common/EnemyHealthbar.h"

namespace draug::game {

class BossHealthBar : public EnemyHealthbar {
public:
    void SetHealth(float health, float maxHealth) override;
    void OnLateFrame() override {}
};

}  // namespace draug::game
