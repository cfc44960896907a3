#pragma once
// The Draug boss, the first boss of a battle. It rises for 3 s (no move, no strike), then
// chases the player while the player is on the ground (y below -2.0) and stands, coasting on
// whatever velocity it has, while the player is higher. A player inside its attack zone is
// struck; the strike repeats every cooldownTime seconds while the player stays inside, the
// boss turning toward the player before each one. A strike's animation may launch the boss
// forward (Slide). It stops for good at its own death or the player's.
#include "core/Sequence.h"
#include "enemies/common/BossController.h"

namespace draug::game {

class DraugBossController : public BossController {
public:
    bool cooldown = false;  // a Cooldown is waiting: strikes are refused

    // One strike; refused while a cooldown runs. Called by the attack zone and the cooldown.
    void Attack() override;
    // The forward lunge, called by the strike animation: an impulse of 4 toward the side the
    // boss faces (+x before its first turn), unless the player is within 0.8 units.
    void Slide();

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

private:
    void Spawn();
    void DetectPlayer();
    Sequence Cooldown(float time);
};

}  // namespace draug::game
