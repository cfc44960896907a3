#pragma once
// What the player's strike hits: a script that loses health to a blow (an enemy's EnemyHealth).
// The player finds it on what its strike overlaps, without knowing the enemies' scripts.
namespace draug::game {

class Damageable {
public:
    virtual void TakeDamage(int damage) = 0;

protected:
    ~Damageable() = default;
};

}  // namespace draug::game
