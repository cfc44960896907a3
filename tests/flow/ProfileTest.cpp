// The player's profile: defaults, the store written only on change, the upgrade purchase and
// its single-precision price rise, and the shop window refreshed after a purchase.
#include <gtest/gtest.h>

#include <limits>

#include "../RefusingFiles.h"
#include "FlowTest.h"
#include "log/Log.h"
#include "hub/ShopScript.h"
#include "progression/GameManagerScript.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {
using game::GameManagerScript;

struct Profile {
    TempDir tmp;
    std::filesystem::path file = tmp.dir / "profile.store";
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<World> world;
    GameManagerScript* gm = nullptr;

    // Seeds the store file first (each key written as the game would have written it).
    explicit Profile(const std::map<std::string, int32_t>& stored = {}) {
        {
            SettingsStore seed(file);
            for (auto& [k, v] : stored) seed.Set(k, v);
        }
        store = std::make_unique<SettingsStore>(file);
        world = std::make_unique<World>();
        world->SetStore(store.get());
        gm = world->CreateEntity("GameManager")->AddScript<GameManagerScript>();
    }
    ~Profile() { world.reset(); }
    int32_t OnDisk(const std::string& key) const { return SettingsStore(file).Get(key, -999); }
};

TEST(Profile, FirstStartHasTheDefaultsAndWritesNothingUntilAValueChanges) {
    Profile p;
    EXPECT_EQ(p.gm->currentMoney, 0);
    EXPECT_EQ(p.gm->highScore, 0);
    EXPECT_EQ(p.gm->maxHealth, 100);
    EXPECT_EQ(p.gm->maxDamage, 20);
    EXPECT_EQ(p.gm->healthPrice, 20);
    EXPECT_EQ(p.gm->attackPrice, 20);
    Frames(*p.world, 3);
    EXPECT_FALSE(std::filesystem::exists(p.file)) << "defaults live in memory only";

    p.gm->AddMoney(7);
    EXPECT_EQ(SettingsStore(p.file).Keys(), std::vector<std::string>{"MoneyAmount"}) << "only the changed key is written";
    EXPECT_EQ(p.OnDisk("MoneyAmount"), 7);
    p.gm->NewHighScore(120);
    EXPECT_EQ(p.OnDisk("HighScore"), 120);
}

TEST(Profile, StoredValuesReplaceDefaultsAndDesignTimeValues) {
    Profile p({{"MoneyAmount", -5}, {"HighScore", 300}, {"MaxHealth", 130}, {"MaxDamage", 26}, {"HealthPrice", 42}, {"AttackPrice", 33}});
    EXPECT_EQ(p.gm->currentMoney, -5);
    EXPECT_EQ(p.gm->highScore, 300);
    EXPECT_EQ(p.gm->maxHealth, 130);
    EXPECT_EQ(p.gm->maxDamage, 26);
    EXPECT_EQ(p.gm->healthPrice, 42);
    EXPECT_EQ(p.gm->attackPrice, 33);
}

// Both upgrades: what changes in memory and what reaches the store.
struct Upgrade {
    const char* name;
    GameManagerScript::Purchase (GameManagerScript::*buy)(int);
    int GameManagerScript::*stat;
    int GameManagerScript::*price;
    const char* statKey;
    const char* priceKey;
    int statDefault;
};
const Upgrade kUpgrades[] = {
    {"health", &GameManagerScript::UpdateMaxHealth, &GameManagerScript::maxHealth, &GameManagerScript::healthPrice, "MaxHealth", "HealthPrice", 100},
    {"damage", &GameManagerScript::UpdateMaxDamage, &GameManagerScript::maxDamage, &GameManagerScript::attackPrice, "MaxDamage", "AttackPrice", 20},
};

TEST(Profile, UpgradePaysRaisesThePriceAndStoresEveryChangedKey) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        Profile p({{"MoneyAmount", 50}});
        (p.gm->*u.buy)(10);
        EXPECT_EQ(p.gm->currentMoney, 30);
        EXPECT_EQ(p.gm->*u.stat, u.statDefault + 10);
        EXPECT_EQ(p.gm->*u.price, 26);
        EXPECT_EQ(p.OnDisk("MoneyAmount"), 30);
        EXPECT_EQ(p.OnDisk(u.statKey), u.statDefault + 10);
        EXPECT_EQ(p.OnDisk(u.priceKey), 26);
        EXPECT_EQ(SettingsStore(p.file).Keys().size(), 3u) << "the other upgrade's keys stay unwritten";
    }
}

TEST(Profile, TenPurchasesPayTheSinglePrecisionPriceSequence) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        Profile p;
        std::vector<int> paid;
        for (int i = 0; i < 10; ++i) {
            int before = p.gm->currentMoney;
            (p.gm->*u.buy)(1);
            paid.push_back(before - p.gm->currentMoney);
        }
        EXPECT_EQ(paid, (std::vector<int>{20, 26, 33, 42, 54, 70, 91, 118, 153, 198}));
        EXPECT_EQ(p.gm->*u.price, 257);
        EXPECT_EQ(p.gm->currentMoney, -805) << "nothing stops a purchase the money does not cover";
        EXPECT_EQ(p.OnDisk(u.priceKey), 257);
    }
}

TEST(Profile, StoredPricesRiseByTheSinglePrecisionProduct) {
    // old price, new price: 90 * 1.3f rounds to 116.99999 in float, not 117.
    const std::pair<int, int> cases[] = {{90, 116}, {170, 220}, {20, 26}, {2717, 3532}, {1, 1}, {0, 0}};
    for (auto [old, raised] : cases) {
        SCOPED_TRACE(old);
        Profile p({{"HealthPrice", old}});
        p.gm->UpdateMaxHealth(10);
        EXPECT_EQ(p.gm->healthPrice, raised);
        EXPECT_EQ(p.OnDisk("HealthPrice"), raised);
    }
}

// Amounts stop at the ends of the int range: a wrapped amount would be stored as a debt or
// a fortune, and the overflow itself is undefined.
TEST(Profile, MoneyStatisticsAndPricesStopAtTheEndsOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    {
        Profile p({{"MoneyAmount", kMax - 5}});
        p.gm->AddMoney(10);
        EXPECT_EQ(p.gm->currentMoney, kMax);
        EXPECT_EQ(p.OnDisk("MoneyAmount"), kMax);
    }
    {
        Profile p({{"MoneyAmount", kMin + 5}});
        p.gm->AddMoney(-10);
        EXPECT_EQ(p.gm->currentMoney, kMin);
    }
    {
        // A price whose raise is past the range, paid from a debt at the bottom of it.
        Profile p({{"MoneyAmount", kMin + 1}, {"HealthPrice", kMax - 1}, {"MaxHealth", kMax - 2}});
        p.gm->UpdateMaxHealth(10);
        EXPECT_EQ(p.gm->currentMoney, kMin);
        EXPECT_EQ(p.gm->maxHealth, kMax);
        EXPECT_EQ(p.gm->healthPrice, kMax);
        EXPECT_EQ(p.OnDisk("HealthPrice"), kMax);
        EXPECT_EQ(p.OnDisk("MaxHealth"), kMax);
    }
}

// One profile per game: a second copy destroys itself, unless the registered one is already on
// its way out (destroyed in this frame), when the new copy takes over and is kept.
TEST(Profile, ASecondCopyGoesUnlessTheFirstIsBeingDestroyed) {
    Profile p;
    World& w = *p.world;
    ASSERT_EQ(GameManagerScript::Registered(w), p.gm);
    auto* extra = w.CreateEntity("GameManager")->AddScript<GameManagerScript>();
    EXPECT_TRUE(extra->GetEntity().IsDestroyPending()) << "the registered one stays the only one";
    EXPECT_EQ(GameManagerScript::Registered(w), p.gm);
    Frame(w);

    p.gm->GetEntity().Destroy();
    auto* next = w.CreateEntity("GameManager")->AddScript<GameManagerScript>();
    EXPECT_FALSE(next->GetEntity().IsDestroyPending()) << "the old copy is going: the new one stays";
    EXPECT_EQ(GameManagerScript::Registered(w), next);
    EXPECT_TRUE(next->GetEntity().KeptAcrossScenes());
    Frame(w);
    EXPECT_EQ(GameManagerScript::Registered(w), next);
    EXPECT_EQ(w.FindScript<GameManagerScript>(), next);
}

TEST(Profile, PurchaseRefreshesTheFirstLiveShopWindow) {
    Profile p({{"MoneyAmount", 100}});
    World& w = *p.world;
    auto label = [&](const char* name) { return w.CreateEntity(name)->AddComponent<Label>(); };
    Label* inactiveShopPrice = label("OldPrice");
    Label* price = label("Price");
    Label* money = label("Money");
    // A shop on an inactive entity was created first: it is not live and gets no call.
    Entity* hidden = w.CreateEntity("HiddenShop");
    auto* hiddenShop = hidden->AddScript<game::ShopScript>();
    hiddenShop->healthPriceText = inactiveShopPrice;
    auto* shop = w.CreateEntity("Shop")->AddScript<game::ShopScript>();
    shop->healthPriceText = price;
    shop->moneyText = money;
    Frame(w);  // the shops find the profile as they begin
    hidden->SetActive(false);
    inactiveShopPrice->SetText("untouched");
    p.gm->UpdateMaxHealth(10);
    EXPECT_EQ(price->Text(), "26");
    EXPECT_EQ(money->Text(), "80");
    EXPECT_EQ(inactiveShopPrice->Text(), "untouched");
}

// A purchase whose save fails is not made, so the next start cannot take back what the player
// paid or got; money picked up meanwhile stays in play and goes out with the next write.
TEST(Profile, PurchaseThatCannotBeSavedIsNotMadeAndCoinsWaitForTheDisk) {
    for (const Upgrade& u : kUpgrades) {
        SCOPED_TRACE(u.name);
        Profile p({{"MoneyAmount", 100}});
        RefusingFiles disk;
        p.store->UseFileLayer(disk);
        LogCapture log;
        EXPECT_EQ((p.gm->*u.buy)(10), GameManagerScript::Purchase::NotSaved);
        EXPECT_EQ(p.gm->currentMoney, 100);
        EXPECT_EQ(p.gm->*u.stat, u.statDefault);
        EXPECT_EQ(p.gm->*u.price, 20);

        p.gm->AddMoney(5);
        EXPECT_EQ(p.gm->currentMoney, 105);
        EXPECT_EQ(p.OnDisk("MoneyAmount"), 100);
        disk.full = false;
        EXPECT_EQ((p.gm->*u.buy)(10), GameManagerScript::Purchase::Made);
        EXPECT_EQ(p.OnDisk("MoneyAmount"), 85) << "the coins kept in play and the purchase, in one write";
        EXPECT_EQ(p.OnDisk(u.statKey), u.statDefault + 10);
        EXPECT_EQ(log.Count("not saved"), 1) << "a disk failing the same way is told once";
    }
}

}  // namespace
}  // namespace draug::test
