// Enemy hit points, the hit's flash and the switch that turns it off, the death chain, the
// difficulty scaling, the floating bar, the drops and the pick-ups, on the game's own draug,
// coin and health pick-up templates.
#include <cmath>
#include <iterator>

#include "Arena.h"
#include "enemies/common/HealthDropRNGScript.h"
#include "ui/PlayerOptions.h"

namespace draug::game::test {
namespace {

// What the player's strike does: every collider tagged "Enemy" on the enemy layer inside the
// circle hurts the EnemyHealth on its entity or nearest ancestor.
void Swing(World& w, Vec2 centre, float radius, int damage) {
    // The query yields colliders, not enemies, so an enemy with two tagged colliders in the circle
    // gets TakeDamage twice from one swing. Guarding against a second death is left to
    // EnemyHealth.
    for (Collider* c : w.Physics().OverlapCircle(centre, radius, LayerMask::Of(8)))
        if (c->GetEntity().CompareTag("Enemy"))
            if (auto* h = c->GetEntity().GetScriptInParent<EnemyHealth>()) h->TakeDamage(damage);
}

Sprite* SpriteOf(Entity* e) { return e->GetComponent<Sprite>(); }
Entity* BarOf(Entity* enemy) { return &Arena::Health(enemy)->enemyHealthbarScript->slider->GetEntity(); }

TEST(EnemyHealth, HealthAtOrBelowZeroKills) {
    // A draug starts with 40 health, so 39 leaves it alive at 1 and one more point kills it at
    // exactly 0. Health is not clamped: 20 and then 200 leave 40 - 220 = -180.
    struct Case {
        std::vector<int> hits;
        bool dead;
        float health;
    } cases[] = {
        {{39}, false, 1},
        {{39, 1}, true, 0},
        {{40}, true, 0},
        {{20, 200}, true, -180},
    };
    for (const Case& c : cases) {
        Arena a;
        Entity* d = a.Draug(0);
        a.Frame();
        for (int hit : c.hits) a.Health(d)->TakeDamage(hit);
        EXPECT_EQ(a.Health(d)->dead, c.dead) << c.hits.size() << " hits, the last " << c.hits.back();
        EXPECT_FLOAT_EQ(a.Health(d)->CurrentHealth(), c.health);
        EXPECT_EQ(a.levelManager->CurrentScore(), c.dead ? 100 : 0);
    }
}

// A drop script missing from an enemy is a content fault: one error naming the enemy and the
// class, and the enemy still dies and scores.
TEST(EnemyHealth, AnEnemyWithoutADropScriptStillDiesWithOneErrorNamingIt) {
    Arena a;
    Entity* d = a.Draug(0);
    a.Frame();
    d->RemoveScript(d->GetScript<HealthDropRNGScript>());
    Arena::Kill(d);
    EXPECT_TRUE(Arena::Health(d)->dead);
    EXPECT_EQ(a.levelManager->CurrentScore(), 100);
    // The loop below overwrites named at each error line, so its result is only meaningful because
    // exactly one error is required here first.
    ASSERT_EQ(a.Errors(), 1);
    bool named = false;
    for (auto& l : a.log.Lines())
        if (l.level == LogLevel::Error)
            named = l.text.find(d->Path()) != std::string::npos && l.text.find("HealthDropRNGScript") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(EnemyHealth, AHitOnADeadEnemyDoesNothingAtAll) {
    Arena a;
    // The draug comes from a spawner rather than from a.Draug so that KillCounter can show whether
    // a kill was reported twice.
    auto* spawner = a.AddSpawner(1, 100, 100);
    a.Frame();
    Entity* d = a.All("EnemyDraug(Clone)").front();
    a.Frame();
    a.Kill(d);
    a.Run(0.5);  // the hit-stop and the flash are over
    // If the flag were still up from the killing blow, the check after the second hit could not
    // tell a new hit-stop from the old one.
    ASSERT_FALSE(a.levelManager->damageEffetBool);
    const int hits = a.Played("enemyHit"), deaths = a.Played("enemyDeath");
    const int coins = a.Count("Coin(Clone)");
    const float health = a.Health(d)->CurrentHealth();

    a.Health(d)->TakeDamage(20);
    EXPECT_FALSE(a.levelManager->damageEffetBool) << "no hit-stop";
    bool flashed = false;
    // The flash turns red only about 0.1 s after a hit, so a single look right after TakeDamage
    // would miss it; the colour is sampled on each of the next frames.
    for (int i = 0; i < 20; ++i) {
        a.Frame();
        flashed = flashed || SpriteOf(d)->GetColor() == Color::Red();
    }
    EXPECT_FALSE(flashed);
    EXPECT_EQ(a.Played("enemyHit"), hits);
    EXPECT_EQ(a.Played("enemyDeath"), deaths);
    EXPECT_EQ(a.Count("Coin(Clone)"), coins);
    EXPECT_FLOAT_EQ(a.Health(d)->CurrentHealth(), health);
    EXPECT_EQ(a.levelManager->CurrentScore(), 100);
    EXPECT_EQ(spawner->KillCounter(), 1);
}

TEST(EnemyHealth, OneSwingThroughTwoCollidersOfOneEnemyRunsTheDeathOnce) {
    Arena a;
    auto* spawner = a.AddSpawner(1, 100, 100);  // spawns one draug, then pauses
    a.Frame();
    Entity* d = a.All("EnemyDraug(Clone)").front();
    // The shield is a child with no EnemyHealth of its own, so a hit on it climbs through
    // GetScriptInParent to the same draug as a hit on the body.
    Entity* shield = a.w.CreateEntity("Shield", d);  // a second collider tagged "Enemy"
    shield->SetTag("Enemy");
    shield->SetLayer(8);
    shield->SetLocalPosition({0.3f, 0.5f, 0});
    shield->AddComponent<Collider>()->size = {0.4f, 0.4f};
    a.Frames(2);

    // The circle, placed in the draug's own coordinates, covers body and shield together. Its 50
    // damage exceeds the 40 health, so whichever collider comes first kills and the other one's
    // hit must be ignored.
    Swing(a.w, d->TransformPoint({0.2f, 0.6f}), 0.7f, 50);
    EXPECT_TRUE(a.Health(d)->dead);
    EXPECT_EQ(a.Played("enemyHit"), 1) << "the second collider's hit finds the enemy dead";
    EXPECT_EQ(a.Played("enemyDeath"), 1);
    EXPECT_EQ(spawner->KillCounter(), 1);
    EXPECT_EQ(a.levelManager->CurrentScore(), 100);
    a.Frame();
    EXPECT_EQ(a.Count("Coin(Clone)"), 1);

    // The frame before and these 1.9 s stay just under the two-second removal delay; the further
    // 0.2 s step over it.
    a.Run(1.9);
    EXPECT_EQ(a.Count("EnemyDraug(Clone)"), 1) << "removed destroyTime (2 s) after the death";
    a.Run(0.2);
    EXPECT_EQ(a.Count("EnemyDraug(Clone)"), 0);
    EXPECT_EQ(a.Errors(), 0);
}

TEST(EnemyHealth, ZeroDamageStillSoundsFlashesAndAsksForTheHitStop) {
    Arena a;
    Entity* d = a.Draug(0);
    a.Frame();
    a.Health(d)->TakeDamage(0);
    EXPECT_EQ(a.Played("enemyHit"), 1);
    EXPECT_TRUE(a.levelManager->damageEffetBool);
    EXPECT_FLOAT_EQ(a.Health(d)->CurrentHealth(), 40);
    EXPECT_FALSE(BarOf(d)->ActiveSelf()) << "health is not below the maximum";
    EXPECT_EQ(SpriteOf(d)->GetColor(), Color::White());
    // The three runs end about 0.12 s, 0.22 s and 0.42 s after the hit: inside the red window,
    // just past it, and after the hit-stop.
    a.Run(0.12);
    EXPECT_EQ(SpriteOf(d)->GetColor(), Color::Red()) << "red from 0.1 s to 0.2 s after the hit";
    a.Run(0.1);
    EXPECT_EQ(SpriteOf(d)->GetColor(), Color::White());
    a.Run(0.2);
    EXPECT_FALSE(a.levelManager->damageEffetBool) << "the hit-stop ran and ended";
}

// The player's Hit flash switch covers the enemies' flash as well as the player's own; the rest
// of the hit is the same either way.
TEST(EnemyHealth, HitFlashOffLeavesAHitEnemyItsOwnColour) {
    for (const bool flash : {true, false}) {
        SCOPED_TRACE(flash ? "Hit flash on" : "Hit flash off");
        // The options are declared before the Arena so that they outlive it: locals are destroyed
        // in reverse order, and the world uses them through UseIn.
        PlayerOptions options("");
        options.Set("HitFlash", flash ? 1 : 0);
        Arena a;
        options.UseIn(a.w);
        Entity* d = a.Draug(0);
        a.Frame();
        a.Health(d)->TakeDamage(10);
        bool red = false;
        for (int i = 0; i < 20; ++i) {
            a.Frame();
            red = red || SpriteOf(d)->GetColor() == Color::Red();
        }
        // One comparison serves both cases: red must appear with the switch on and must not appear
        // in any of the sampled frames with it off.
        EXPECT_EQ(red, flash);
        EXPECT_EQ(SpriteOf(d)->GetColor(), Color::White());
        EXPECT_FLOAT_EQ(a.Health(d)->CurrentHealth(), 30);
        EXPECT_EQ(a.Played("enemyHit"), 1);
    }
}

TEST(EnemyHealth, EnemiesMadeAfterEachBossFightAreTougherAndThoseAliveKeepTheirValues) {
    // Each value is the base of 40 or 7 times the whole accumulated multiplier, truncated only at
    // the end. Truncating step by step would drift: 57 * 1.2 = 68.4 would give 68 instead of 69,
    // and 8 * 1.2 = 9.6 would give 9 instead of 10.
    struct Case {
        float health;
        int damage;
    } expected[] = {{40, 7}, {48, 8}, {57, 10}, {69, 12}, {82, 14}};  // truncated: 57.6, 8.4, 82.944, 14.5152
    Arena a;
    std::vector<Entity*> draugs;
    for (size_t fight = 0; fight < std::size(expected); ++fight) {
        if (fight > 0) {  // what the end of a boss fight does to the multipliers
            a.levelManager->enemyDamageMultiplier *= 1.2f;
            a.levelManager->enemyHealthMultiplier *= 1.2f;
        }
        // The draugs stand 4 apart, from -8 to 8, and each gets a frame under the multipliers of
        // its own round before they are raised again.
        draugs.push_back(a.Draug(-8.0f + 4.0f * static_cast<float>(fight)));
        a.Frame();
    }
    // The values are read only after the last raise, so the first draug still having 40 and 7
    // shows that later raises do not reach enemies already made.
    for (size_t i = 0; i < draugs.size(); ++i) {
        EXPECT_FLOAT_EQ(a.Health(draugs[i])->maxHealth, expected[i].health) << "after " << i << " boss fights";
        EXPECT_FLOAT_EQ(a.Health(draugs[i])->CurrentHealth(), expected[i].health);
        EXPECT_EQ(draugs[i]->GetScript<EnemyAttackDamage>()->damageAmount, expected[i].damage) << "after " << i;
    }
    // The damage reaches the player as it is.
    a.MovePlayer(-20);
    // GiveDamage is called directly on the draug made after three fights, whose damage is 12. The
    // player was moved far from all of them first, so no swing adds to the loss and 88 health
    // remains.
    draugs[3]->GetScript<EnemyAttackDamage>()->GiveDamage();
    EXPECT_EQ(a.status->currentHealth, 100 - 12);
}

TEST(EnemyHealth, TheBarShowsOnceHurtFollowsTheEnemyAndHidesAtDeath) {
    Arena a;
    Entity* d = a.Draug(2);
    a.Frames(2);
    Entity* bar = BarOf(d);
    EXPECT_FALSE(bar->ActiveSelf()) << "full health shows no bar";
    a.Health(d)->TakeDamage(20);
    // No frame runs between the hit and this check, so TakeDamage itself must bring up the bar;
    // the hiding at death below is tested the same way.
    EXPECT_TRUE(bar->ActiveSelf());
    auto* slider = bar->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 40);
    a.Run(0.5);
    // The draug is moved after the bar is already showing, so a bar placed only once, when it
    // appeared, would fail the position check.
    d->SetPosition({3, kGroundTop, 0});
    a.Frame();
    const Vec3 offset = d->GetScriptInChildren<EnemyHealthbar>()->offset;
    // The expected place is the enemy's position plus the bar's world offset, projected to the
    // screen; the centre of the slider's rectangle must lie within half a pixel of it.
    const Vec2 expected = a.w.MainCamera()->WorldToScreen(d->Position() + offset);
    const Rect r = slider->ScreenRect();
    EXPECT_NEAR(r.x + r.w / 2, expected.x, 0.5f);
    EXPECT_NEAR(r.y + r.h / 2, expected.y, 0.5f);
    a.Health(d)->TakeDamage(20);
    EXPECT_FALSE(bar->ActiveSelf());
}

TEST(EnemyHealth, EveryDeathLeavesOneCoinWhereTheEnemyStood) {
    Arena a;
    const float xs[] = {-4, 0, 4};
    std::vector<Entity*> draugs;
    for (float x : xs) draugs.push_back(a.Draug(x));
    a.Frames(20);  // they stand on the ground
    for (Entity* d : draugs) a.Kill(d);
    a.Frame();
    auto coins = a.All("Coin(Clone)");
    ASSERT_EQ(coins.size(), 3u);
    // Coins and draugs are paired by index, which relies on All listing the coins in the order of
    // the kills. The dead draugs can still be read here because they are removed only two seconds
    // after death.
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_NEAR(coins[i]->Position().x, draugs[i]->Position().x, 0.01f);
        EXPECT_NEAR(coins[i]->Position().y, draugs[i]->Position().y, 0.01f);
    }
}

TEST(HealthDrop, TheDrawDropsOnlyOnOne) {
    // The upper bound is exclusive and a drop needs a draw of exactly 1. So 1..2 drops every time,
    // 2..6 can never give 1, and 0..4 draws 0 to 3, about 100 drops in 400; the band of 60 to 140
    // is wide enough that chance should hardly ever break it.
    struct Case {
        int min, max;
        int lowest, highest;  // of 400 draws
    } cases[] = {
        {0, 0, 0, 0},      // the defaults never drop
        {1, 1, 400, 400},  // an empty range gives its lower bound
        {1, 2, 400, 400},
        {2, 6, 0, 0},
        {0, 4, 60, 140},  // one in four
    };
    for (const Case& c : cases) {
        Arena a;
        // A bare entity with just the drop script is enough, since DropRNG is called directly and
        // no health or death is involved.
        Entity* e = a.w.CreateEntity("Enemy");
        e->SetLocalPosition({1, kGroundTop, 0});
        auto* rng = e->AddScript<HealthDropRNGScript>();
        rng->HealthDrop = {"HealthDrop"};
        rng->dropRNGMin = c.min;
        rng->dropRNGMax = c.max;
        for (int i = 0; i < 400; ++i) rng->DropRNG();
        const int drops = a.Count("HealthDrop(Clone)");
        EXPECT_GE(drops, c.lowest) << c.min << ".." << c.max;
        EXPECT_LE(drops, c.highest) << c.min << ".." << c.max;
        if (drops > 0) {
            // The enemy stands at x 1 and the drop appears at 1.5, half a unit toward +x and at
            // the same height.
            EXPECT_EQ(a.All("HealthDrop(Clone)").front()->Position(), (Vec3{1.5f, kGroundTop, 0}));
        }
    }
}

TEST(Pickups, OnlyThePlayerCollects) {
    // The health drop gives 30, so 50 becomes 80. At full health the player stays at 100, but the
    // drop is still used up and its sound still plays.
    struct Case {
        const char* what;
        const char* tag;
        int health;  // the player's health before
        int money, earned, healthAfter;
        bool coinGone, dropGone;
    } cases[] = {
        {"the player", "Player", 50, 5, 5, 80, true, true},
        {"the player at full health", "Player", 100, 5, 5, 100, true, true},
        {"an enemy", "Enemy", 50, 0, 0, 50, false, false},
    };
    for (const Case& c : cases) {
        Arena a;
        a.status->currentHealth = c.health;
        a.Make("Coin", {2, kGroundTop, 0});
        a.Make("HealthDrop", {2.5f, kGroundTop, 0});
        Entity* toucher = a.player;
        if (std::string(c.tag) != "Player") {
            toucher = a.w.CreateEntity("Toucher");
            toucher->SetTag(c.tag);
            toucher->AddComponent<Body>(BodyType::Dynamic)->SetGravityScale(0);
            auto* shape = toucher->AddComponent<Collider>();
            shape->size = {0.8f, 1.8f};
            shape->offset = {0, 0.9f};
        }
        a.Frame();
        toucher->SetPosition({2.25f, kGroundTop, 0});
        a.Frames(2);
        EXPECT_EQ(a.profile->currentMoney, c.money) << c.what;
        // The stored amount is compared as well as the profile's, so money kept only in memory
        // until a later save would fail.
        EXPECT_EQ(a.w.Store().Get("MoneyAmount", 0), c.money) << c.what << ": stored at once";
        EXPECT_EQ(a.levelManager->moneyEarned, c.earned) << c.what;
        EXPECT_EQ(a.status->currentHealth, c.healthAfter) << c.what;
        EXPECT_EQ(a.Count("Coin(Clone)") == 0, c.coinGone) << c.what;
        EXPECT_EQ(a.Count("HealthDrop(Clone)") == 0, c.dropGone) << c.what;
        EXPECT_EQ(a.Played("coin"), c.coinGone ? 1 : 0) << c.what;
        EXPECT_EQ(a.Played("health"), c.dropGone ? 1 : 0) << c.what;
    }
}

}  // namespace
}  // namespace draug::game::test
