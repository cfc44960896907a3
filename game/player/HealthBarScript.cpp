/*
 * Passes whole-number health to the slider as floats and does nothing while there is no slider.
 */
#include "player/HealthBarScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

void HealthBarScript::SetMaxHealth(int health) {
    if (Slider* s = healthSlider.Get()) {
        // The maximum is set first, so the new value never meets an older, smaller range.
        s->SetMaxValue(static_cast<float>(health));
        s->SetValue(static_cast<float>(health));
    }
}

void HealthBarScript::UpdateHealth(int health) {
    if (Slider* s = healthSlider.Get()) s->SetValue(static_cast<float>(health));
}

void HealthBarScript::Reflect(Reflector& r) { r.Field("healthSlider", healthSlider); }

DRAUG_SCRIPT(HealthBarScript);

}  // namespace draug::game
