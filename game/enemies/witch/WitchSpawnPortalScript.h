#pragma once
// The portal through which a witch enters the battle. From its begin it grows by scaleChange
// per second of game time while its x scale is below 3, then creates the witch at its own
// position (z included), shrinks at the same rate until its x scale is 0 or less, and destroys
// its entity. It stands still while the game is paused. Nothing reacts to what touches it.
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class WitchSpawnPortalScript : public Script {
public:
    Vec3 scaleChange{};   // scale units per second of game time; set when the portal begins
    Vec3 scaleChanged{};  // kept for content; read by nothing
    TemplateRef witchPrefab;

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    Sequence ScaleUp();
    Sequence ScaleDown();
};

}  // namespace draug::game
