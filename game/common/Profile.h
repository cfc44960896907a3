#pragma once
// The player's profile as the player's and the enemies' scripts see it (the profile script
// of progression/): the bought maximum health and weapon damage, and the money a picked-up
// coin adds to.
namespace draug::game {

class Profile {
public:
    virtual int MaxHealth() const = 0;
    virtual int MaxDamage() const = 0;
    virtual void AddMoney(int value) = 0;

protected:
    ~Profile() = default;
};

}  // namespace draug::game
