#pragma once
// The player's hit points in a battle: every enemy hit arrives at TakeDamage (already scaled
// by the difficulty), health pick-ups at AddHealth. A hit shakes the camera, lowers the bar,
// asks for the hit-stop and flashes the sprite red; at zero the death runs once: the death
// sound and animation, the controller switched off, `isDead` raised (the enemies poll it),
// the spawner destroyed, and two seconds of game time later the game-over screen.
#include "common/Battle.h"
#include "content/Reflect.h"
#include "core/Sequence.h"
#include "player/HealthBarScript.h"

namespace draug::game {

class PlayerStatus : public Script {
public:
    int currentHealth = 0;  // may fall below 0; a pick-up lifts it to the maximum at most
    bool isDead = false;    // never cleared within a battle
    Ref<HealthBarScript> healthBarScript;

    void TakeDamage(int damage);
    void AddHealth(int healthDrop);

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    Sequence ColorEffect();
    Sequence Death();

    Ref<Battle> levelManagerScript;  // the battle under way; none on the trail
};

}  // namespace draug::game
