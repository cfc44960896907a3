#pragma once
// A script that shows the profile's money outside a battle (the money display of the hub and
// the trail): a coin picked up where there is no battle tells it to show the new sum.
namespace draug::game {

class MoneyShown {
public:
    virtual void Show() = 0;

protected:
    ~MoneyShown() = default;
};

}  // namespace draug::game
