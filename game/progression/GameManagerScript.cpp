#include "progression/GameManagerScript.h"

#include <limits>

#include "core/Numbers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "common/ProfileShown.h"
#include "store/SettingsStore.h"

namespace draug::game {

namespace {
// The world's registered profile, held as a Ref so it reads as gone once destroyed.
struct ProfileSlot {
    Ref<GameManagerScript> profile;
};

constexpr const char* kMoney = "MoneyAmount";
constexpr const char* kHighScore = "HighScore";
constexpr const char* kMaxHealth = "MaxHealth";
constexpr const char* kMaxDamage = "MaxDamage";
constexpr const char* kHealthPrice = "HealthPrice";
constexpr const char* kAttackPrice = "AttackPrice";

}  // namespace

GameManagerScript* GameManagerScript::Registered(World& world) { return world.Extension<ProfileSlot>().profile.Get(); }

void GameManagerScript::OnCreate() {
    GameManagerScript* registered = Registered(GetWorld());
    if (!registered || registered->GetEntity().IsDestroyPending()) {
        GetWorld().Extension<ProfileSlot>().profile = this;
        GetEntity().KeepAcrossScenes();
    } else {
        GetEntity().Destroy();
    }
    SettingsStore& store = GetWorld().Store();
    currentMoney = store.Get(kMoney, 0);
    highScore = store.Get(kHighScore, 0);
    maxHealth = store.Get(kMaxHealth, 100);
    maxDamage = store.Get(kMaxDamage, 20);
    healthPrice = store.Get(kHealthPrice, 20);
    attackPrice = store.Get(kAttackPrice, 20);
}

void GameManagerScript::Store(const char* key, int value) { GetWorld().Store().Set(key, value); }

void GameManagerScript::AddMoney(int value) {
    currentMoney = SaturatedAdd(currentMoney, value);
    Store(kMoney, currentMoney);
}

// Only in memory: the purchase that pays stores the money with the rest of it, in one write.
void GameManagerScript::removeMoney(int value) { currentMoney = SaturatedAdd(currentMoney, -int64_t{value}); }

void GameManagerScript::NewHighScore(int score) {
    highScore = score;
    Store(kHighScore, highScore);
}

int GameManagerScript::RaisedPrice(int price) {
    const float factor = 1.3f;  // 1.2999999523162842
    const float raised = static_cast<float>(price) * factor;  // rounded to single precision
    // 2^31 is the first float past the int range; converting it or more is undefined.
    if (raised >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (raised < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(raised);
}

GameManagerScript::Purchase GameManagerScript::UpdateMaxHealth(int value) {
    return BuyUpgrade(maxHealth, healthPrice, kMaxHealth, kHealthPrice, value);
}

GameManagerScript::Purchase GameManagerScript::UpdateMaxDamage(int value) {
    return BuyUpgrade(maxDamage, attackPrice, kMaxDamage, kAttackPrice, value);
}

// One purchase: the statistic grows, the old price is paid, the price rises by 30 %, all three
// stored in one write (a kill never leaves the money paid without the upgrade, or the upgrade
// at the old price), then the shop window shows the new figures. A purchase that cannot be
// written is not made: it would be gone at the next start, and the money with it.
GameManagerScript::Purchase GameManagerScript::BuyUpgrade(int& stat, int& price, const char* statKey, const char* priceKey,
                                                          int value) {
    const int oldStat = stat, oldMoney = currentMoney, paid = price;
    stat = SaturatedAdd(stat, value);
    removeMoney(paid);
    price = RaisedPrice(paid);
    Purchase outcome = Purchase::Made;
    if (!GetWorld().Store().SetAllOrNone({{kMoney, currentMoney}, {statKey, stat}, {priceKey, price}})) {
        stat = oldStat;
        currentMoney = oldMoney;
        price = paid;
        outcome = Purchase::NotSaved;
    }
    RefreshShop();
    return outcome;
}

void GameManagerScript::ShowIn(Script& shown) { shown_.emplace_back(&shown); }

// The first of them that is live as FindScript counts it (not removed, its entity active and
// not being destroyed; a disabled one counts).
void GameManagerScript::RefreshShop() {
    for (const Ref<Script>& r : shown_) {
        Script* s = r.Get();
        if (!s || s->IsRemoved() || !s->GetEntity().ActiveInHierarchy() || s->GetEntity().IsDestroyPending()) continue;
        if (auto* shown = dynamic_cast<ProfileShown*>(s)) shown->ProfileChanged();
        return;
    }
}

void GameManagerScript::Reflect(Reflector& r) {
    r.Field("gameManager", GetWorld().Extension<ProfileSlot>().profile);
    r.Field("currentMoney", currentMoney);
    r.Field("highScore", highScore);
    r.Field("maxHealth", maxHealth);
    r.Field("maxDamage", maxDamage);
    r.Field("healthPrice", healthPrice);
    r.Field("attackPrice", attackPrice);
}

DRAUG_SCRIPT(GameManagerScript);

}  // namespace draug::game
