#pragma once
// The Peikko, the second boss of a battle. It stands for 1 s after it arrives, then walks
// straight at the player; a player inside its attack zone is struck, again every
// cooldownTime seconds while the player stays inside (turning toward the player before each
// repeat). Half a second into every strike the screen shakes, unless a hit-stop is pending
// or running at that moment. A player who leaves during a strike is followed once the
// strike's cooldown ends. It stops for good at its own death or the player's.
#include "core/Sequence.h"
#include "enemies/common/BossController.h"

namespace draug::game {

class PeikkoControllerScript : public BossController {
public:
    // One strike, unguarded: the attack zone calls it only while the Peikko walks, and the
    // cooldown at the end of the previous strike.
    void Attack() override;

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

private:
    Sequence Cooldown(float time);
    Sequence AttackScreenShake();
};

}  // namespace draug::game
