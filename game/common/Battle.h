#pragma once
// The battle under way as its fighters see it (the level manager's bookkeeping): the player's
// and the enemies' scripts read its difficulty and report to it, without knowing the level
// manager. A scene without one (the wild trail) has no battle: its fighters keep their
// design-time health and damage, ask for no hit-stop and score nothing.
#include "core/Sequence.h"

namespace draug::game {

class Battle {
public:
    // The difficulty multipliers for enemies created from now on.
    virtual float EnemyHealthMultiplier() const = 0;
    virtual float EnemyDamageMultiplier() const = 0;
    // Whether a hit-stop has been asked for and not yet ended; HitStopAfter(time) is the
    // request, which the caller starts on its own script (LevelManagerScript.h has its timing).
    virtual bool HitStopping() const = 0;
    virtual Sequence HitStopAfter(float time) = 0;
    virtual void EnemyKilled(int score) = 0;
    // A coin worth `value` was picked up, after the profile has taken its money.
    virtual void CoinPickedUp(int value) = 0;
    // The player's death has played out: the game-over screen and its scores.
    virtual void PlayerDied() = 0;

protected:
    ~Battle() = default;
};

}  // namespace draug::game
