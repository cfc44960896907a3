#pragma once
// Jolts the camera it sits on for a moment: every frame of a shake, after all frame hooks,
// the camera moves by a random step of up to 0.1 x power on each axis. The steps are not
// undone; the camera's follow pulls it back. A new shake replaces the one under way.
#include "content/Reflect.h"

namespace draug::game {

class ScreenShakeScript : public Script {
public:
    void StartShake(float lenght, float power);

    void OnLateFrame() override;
    void Reflect(Reflector& r) override;

private:
    float shakeTimeRemaining = 0;  // game seconds
    float shakePower = 0;
};

}  // namespace draug::game
