#pragma once
// A script that shows the player's profile (the shop's window): the profile tells it after
// every purchase, without knowing what it is.
namespace draug::game {

class ProfileShown {
public:
    virtual void ProfileChanged() = 0;

protected:
    ~ProfileShown() = default;
};

}  // namespace draug::game
