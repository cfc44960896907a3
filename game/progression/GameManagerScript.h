#pragma once
// The player's profile: money, the best score and the two upgradable statistics with their
// prices, kept in the platform's store and on an entity that survives scene loads.
//
// The first GameManagerScript of a world to be created registers itself as that world's
// profile (Registered) and keeps its entity across scenes; a later copy in the same world (one
// that came with a newly loaded scene) destroys its own entity. Each world has its own. Both load the six stored values when they are created. Every change is written
// to the store at once; a purchase writes money, statistic and price in one write, and is not
// made at all when that write fails (money picked up stays in play while the disk says no,
// and goes out with the next write that works). Amounts
// stop at the ends of the int range. A default is never written until its value changes.
// Readers find the profile as the first live GameManagerScript of the scene.
#include <vector>

#include "common/Profile.h"
#include "content/Reflect.h"

namespace draug::game {

class GameManagerScript : public Script, public Profile {
public:
    // The world's registered profile; null once it is destroyed, or before one is made.
    static GameManagerScript* Registered(World& world);

    int currentMoney = 0;
    int highScore = 0;
    int maxHealth = 100;
    int maxDamage = 20;
    int healthPrice = 20;
    int attackPrice = 20;

    void AddMoney(int value) override;
    void NewHighScore(int score);
    // What came of a purchase: made and saved, or not made because it could not be saved.
    enum class Purchase { Made, NotSaved };
    Purchase UpdateMaxHealth(int value);
    Purchase UpdateMaxDamage(int value);
    // A script that shows the profile (a ProfileShown, common/ProfileShown.h) and wants to
    // hear of every purchase; the first of them still live hears it.
    void ShowIn(Script& shown);

    int MaxHealth() const override { return maxHealth; }
    int MaxDamage() const override { return maxDamage; }

    void OnCreate() override;
    void Reflect(Reflector& r) override;

private:
    // The price after one purchase: 30 % more, in single precision, truncated.
    static int RaisedPrice(int price);
    void removeMoney(int value);
    void Store(const char* key, int value);
    void RefreshShop();
    Purchase BuyUpgrade(int& stat, int& price, const char* statKey, const char* priceKey, int value);

    std::vector<Ref<Script>> shown_;  // in the order they asked
};

}  // namespace draug::game
