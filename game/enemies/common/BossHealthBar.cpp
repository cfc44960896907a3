/*
 * Changes the base rule that hides a full bar: after the base call, health above zero shows it.
 */
#include "enemies/common/BossHealthBar.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

void BossHealthBar::SetHealth(float health, float maxHealth) {
    EnemyHealthbar::SetHealth(health, maxHealth);
    slider->GetEntity().SetActive(health > 0);
}

DRAUG_SCRIPT(BossHealthBar);

}  // namespace draug::game
