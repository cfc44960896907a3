#include "presentation/ScreenShakeScript.h"

#include "core/Random.h"
#include "core/ScriptRegistry.h"
#include "ui/PlayerOptions.h"

namespace draug::game {

void ScreenShakeScript::StartShake(float lenght, float power) {
    shakeTimeRemaining = lenght;
    shakePower = power;
}

void ScreenShakeScript::OnLateFrame() {
    if (shakeTimeRemaining <= 0) return;
    // Paused, the shake stands still with the game (behind the pause menu) and goes on after.
    if (DeltaTime() <= 0) return;
    shakeTimeRemaining -= DeltaTime();
    if (!PlayerOptions::On(GetWorld(), "ScreenShake")) return;  // the shake runs its time out unseen
    float dx = Random::EffectRange(-0.1f, 0.1f) * shakePower;
    float dy = Random::EffectRange(-0.1f, 0.1f) * shakePower;
    Entity& e = GetEntity();
    e.SetPosition(e.Position() + Vec3{dx, dy, 0});
}

void ScreenShakeScript::Reflect(Reflector& r) {
    r.Field("shakeTimeRemaining", shakeTimeRemaining);
    r.Field("shakePower", shakePower);
}

DRAUG_SCRIPT(ScreenShakeScript);

}  // namespace draug::game
