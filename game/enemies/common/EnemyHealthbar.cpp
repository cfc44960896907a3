/*
 * Writes health into the slider when told to, and places the slider on screen late in each frame.
 */
#include "enemies/common/EnemyHealthbar.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "render/Camera.h"

namespace draug::game {

void EnemyHealthbar::SetHealth(float health, float maxHealth) {
    slider->GetEntity().SetActive(health < maxHealth);
    slider->SetValue(health);
    slider->SetMaxValue(maxHealth);
}

void EnemyHealthbar::OnLateFrame() {
    Entity* enemy = GetEntity().Parent();
    Camera* camera = GetWorld().MainCamera();
    // The parent entity is taken as the enemy; without it or a main camera the bar keeps its last
    // place.
    if (!enemy || !camera) return;
    slider->SetScreenPosition(camera->WorldToScreen(enemy->Position() + offset));
}

void EnemyHealthbar::Reflect(Reflector& r) {
    r.Field("slider", slider);
    r.Field("offset", offset);
}

DRAUG_SCRIPT(EnemyHealthbar);

}  // namespace draug::game
