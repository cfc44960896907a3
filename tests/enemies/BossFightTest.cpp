// Boss fights and new waves: when the boss comes, which boss, what its death changes, and
// the thresholds and limits over many fights. The bosses are the game's own templates; a
// self-removing effect stands in for the witch portal and the crow, whose deaths the tests
// report by hand.
#include "Arena.h"
#include "presentation/SongManager.h"
#include "spawning/BossFightScript.h"

namespace draug::game::test {
namespace {

struct BossArena : Arena {
    EnemySpawnerScript* spawner = nullptr;

    // A spawner with the game's bosses, the boss-fight music and short spawn pauses.
    EnemySpawnerScript* AddBossSpawner(int draugLimit, int witchLimit, int trigger) {
        Entity* music = w.CreateEntity("SongManager");
        music->AddComponent<AudioSource>();
        auto* songs = music->AddScript<SongManager>();
        songs->regularMusic = "regular";
        songs->bossMusic = "boss";
        spawner = AddSpawner(draugLimit, 0.1f, 0.1f, trigger);
        spawner->witchLimit = witchLimit;
        spawner->witchSapawnTimeMin = spawner->witchSpawnTimeMax = 0.5f;
        spawner->witchSpawnPortalPrefab = {"Explosion"};
        spawner->crowPrefab = {"Explosion"};
        spawner->draugBoss = {"DraugBoss"};
        spawner->peikkoBoss = {"Peikko"};
        spawner->fallenGodBoss = {"FallenGod"};
        spawner->godSpawnEffect = {"GodSpawnEffect"};
        Frame();
        return spawner;
    }
    // The clip the music last started looping.
    std::string Music() const {
        const auto& h = audio.History();
        for (auto it = h.rbegin(); it != h.rend(); ++it)
            if (it->loop) return it->clip;
        return "";
    }
    Entity* Boss() const {
        for (auto& e : w.Entities())
            if (e->GetScript<BossFightScript>() && !e->IsDestroyPending() && !Health(e.get())->dead) return e.get();
        return nullptr;
    }
    // Position in creation order (the world keeps its entities in that order).
    int Index(const Entity* e) const {
        const auto& all = w.Entities();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == e) return static_cast<int>(i);
        return -1;
    }
    // Kills every draug and reports every witch, so that the arena is clear.
    void Clear() {
        for (Entity* d : All("EnemyDraug(Clone)"))
            if (!Health(d)->dead) Kill(d);
        while (spawner->WitchCounter() > 0) spawner->EnemyDestroyed("EnemyWitch(Clone)");
    }
    void ReachThreshold() {
        Frame();  // every enemy made so far has begun
        while (spawner->KillCounter() < spawner->bossLevelTrigger) spawner->EnemyDestroyed("a kill");
        Clear();
        Frame();
        EXPECT_TRUE(spawner->bossFightStarted);
    }
    struct Arrival {
        std::string boss;
        bool effectFirst = false;  // the god's arrival effect was made, just before the boss
    };
    // Waits the 3 s for the boss of the fight under way.
    Arrival AwaitBoss() {
        Run(3.05);
        Arrival out;
        Entity* boss = Boss();
        if (!boss) return {"no boss"};
        out.boss = boss->Name();
        auto effects = All("GodSpawnEffect(Clone)");
        out.effectFirst = effects.size() == 1 && Index(effects[0]) < Index(boss);
        return out;
    }
    Arrival WinBossFight() {
        ReachThreshold();
        Arrival a = AwaitBoss();
        if (Entity* boss = Boss()) Kill(boss);
        Frame();
        return a;
    }
};

TEST(BossFight, TheBossWaitsForTheLastDraugAndWitchThenComesThreeSecondsAfterItsMusic) {
    BossArena a;
    auto* spawner = a.AddBossSpawner(3, 1, /*trigger=*/1);
    a.Run(0.7);  // three draugs and the witch's portal
    ASSERT_EQ(a.Alive("EnemyDraug(Clone)"), 3);
    ASSERT_EQ(spawner->WitchCounter(), 1);
    EXPECT_EQ(a.Music(), "regular");

    auto draugs = a.All("EnemyDraug(Clone)");
    a.Kill(draugs[0]);
    EXPECT_TRUE(spawner->bossFightStarting);
    a.Kill(draugs[1]);
    a.Kill(draugs[2]);
    a.Run(5);
    EXPECT_FALSE(spawner->bossFightStarted) << "the portal's witch is still to come";
    EXPECT_EQ(a.Music(), "regular");
    EXPECT_EQ(a.Boss(), nullptr);

    spawner->EnemyDestroyed("EnemyWitch(Clone)");
    a.Frame();
    EXPECT_TRUE(spawner->bossFightStarted);
    EXPECT_FALSE(spawner->bossFightStarting);
    EXPECT_EQ(a.Music(), "boss");
    a.Run(2.9);
    EXPECT_EQ(a.Boss(), nullptr);
    a.Run(0.15);
    ASSERT_NE(a.Boss(), nullptr);
    EXPECT_EQ(a.Boss()->Name(), "DraugBoss(Clone)");
    EXPECT_EQ(a.Count("DraugBoss(Clone)"), 1) << "one boss, however many frames the arena stayed clear";
    EXPECT_EQ(a.Errors(), 0);
}

// A battle whose scene has no music player still brings its boss, and the next wave after it:
// the missing SongManager is told once, by name.
TEST(BossFight, WithoutAMusicPlayerTheBossStillComesAndTheFaultIsToldOnce) {
    BossArena a;
    auto* spawner = a.AddSpawner(0, 0.1f, 0.1f, /*trigger=*/1);
    spawner->draugBoss = {"DraugBoss"};
    a.Frame();
    spawner->EnemyDestroyed("a kill");
    a.Frame();
    a.Run(3.05);
    ASSERT_NE(a.Boss(), nullptr);
    EXPECT_EQ(a.Boss()->Name(), "DraugBoss(Clone)");
    a.Kill(a.Boss());
    a.Run(1);
    EXPECT_EQ(spawner->WaveCount(), 2);
    EXPECT_EQ(a.Errors(), 1);
    EXPECT_EQ(a.log.Count("no SongManager in the scene"), 1);
}

TEST(BossFight, TheBossesComeInTheirOrderWithTheThresholdAndTheLimitsGrowingAfterEach) {
    BossArena a;
    auto* spawner = a.AddBossSpawner(0, 0, /*trigger=*/10);
    struct Fight {
        const char* boss;
        int nextThreshold;  // raised as this fight starts: each wave asks 1.5 times the kills of the one before
        int waveAfter, draugLimit, witchLimit;
    } fights[] = {
        {"DraugBoss(Clone)", 25, 2, 0, 0},    {"Peikko(Clone)", 47, 3, 1, 0},       {"FallenGod(Clone)", 80, 4, 1, 1},
        {"FallenGod(Clone)", 129, 5, 1, 1},   {"FallenGod(Clone)", 202, 6, 2, 1},   {"FallenGod(Clone)", 311, 7, 2, 1},
        {"FallenGod(Clone)", 474, 8, 2, 2},   {"FallenGod(Clone)", 718, 9, 3, 2},   {"FallenGod(Clone)", 1084, 10, 3, 2},
        {"FallenGod(Clone)", 1633, 11, 3, 2}, {"FallenGod(Clone)", 2456, 12, 4, 3},
    };
    int fight = 0;
    for (const Fight& f : fights) {
        SCOPED_TRACE(testing::Message() << "boss fight " << ++fight);
        const auto arrival = a.WinBossFight();
        EXPECT_EQ(arrival.boss, f.boss);
        EXPECT_EQ(arrival.effectFirst, fight >= 3) << "the god's arrival effect comes first from the third fight on";
        EXPECT_EQ(spawner->bossLevelTrigger, f.nextThreshold);
        EXPECT_EQ(spawner->WaveCount(), f.waveAfter);
        EXPECT_EQ(spawner->BossLevel(), fight);
        EXPECT_EQ(spawner->crowLimit, 1) << "crows from the second wave on";
        EXPECT_EQ(spawner->draugLimit, f.draugLimit);
        EXPECT_EQ(spawner->witchLimit, f.witchLimit);
        EXPECT_EQ(a.Music(), "regular");
        EXPECT_FALSE(spawner->bossFightStarted || spawner->bossFightStarting);

        a.Run(4.9);
        EXPECT_EQ(a.Count("EnemyDraug(Clone)"), 0) << "between waves";
        a.Run(0.2);
        EXPECT_EQ(a.Alive("EnemyDraug(Clone)") > 0, f.draugLimit > 0) << "the new wave's draugs";
        EXPECT_EQ(spawner->CrowCounter(), 1) << "the new wave's crow";
        EXPECT_EQ(spawner->witchesSpawning, true);
    }
    EXPECT_EQ(a.Errors(), 0);
}

TEST(BossFight, ABossDeathMakesOnlyLaterEnemiesTougherAndComesAfterItsScoreAndDrops) {
    BossArena a;
    auto* spawner = a.AddBossSpawner(0, 0, /*trigger=*/10);
    a.ReachThreshold();
    a.AwaitBoss();
    Entity* early = a.Draug(8);  // alive while the boss dies
    a.Frame();
    spawner->EnemyDestroyed("a kill during the fight");
    const int score = a.levelManager->CurrentScore();
    const int kills = spawner->KillCounter();

    a.Kill(a.Boss());
    EXPECT_EQ(a.levelManager->CurrentScore(), score + 1000) << "the boss's score";
    EXPECT_EQ(a.Count("Coin(Clone)"), 1) << "its coin";
    EXPECT_EQ(a.Count("HealthDrop(Clone)"), 1) << "its sure health pick-up";
    EXPECT_EQ(spawner->KillCounter(), kills + 1);
    EXPECT_TRUE(spawner->bossFightStarted) << "the fight ends after the death's own steps";
    a.Frame();
    EXPECT_FALSE(spawner->bossFightStarted);
    EXPECT_EQ(spawner->WaveCount(), 2);
    EXPECT_FLOAT_EQ(a.levelManager->enemyHealthMultiplier, 1.2f);

    Entity* late = a.Draug(-8);
    a.Frame();
    EXPECT_EQ(a.Health(early)->maxHealth, 40);
    EXPECT_EQ(early->GetScript<EnemyAttackDamage>()->damageAmount, 7);
    EXPECT_EQ(a.Health(late)->maxHealth, 48);
    EXPECT_EQ(late->GetScript<EnemyAttackDamage>()->damageAmount, 8);

    early->Destroy();  // made by hand: the spawner does not count them
    late->Destroy();
    // The Draug boss still lies there (it is removed 3 s after its death): its watcher has
    // reported once and must not end the Peikko's fight as it begins.
    EXPECT_EQ(a.WinBossFight().boss, "Peikko(Clone)");
    EXPECT_EQ(a.levelManager->enemyHealthMultiplier, 1.2f * 1.2f) << "products of floats: 1.44";
    EXPECT_EQ(a.levelManager->enemyDamageMultiplier, 1.2f * 1.2f);
    Entity* later = a.Draug(0);
    a.Frame();
    EXPECT_EQ(a.Health(later)->maxHealth, 57);
    EXPECT_EQ(later->GetScript<EnemyAttackDamage>()->damageAmount, 10);
}

TEST(BossFight, ACrowKilledWhileTheArenaClearsIsNotReplacedButOneKilledInTheFightIs) {
    BossArena a;
    auto* spawner = a.AddBossSpawner(2, 0, /*trigger=*/10);
    spawner->crowLimit = 1;
    a.Run(0.3);
    for (int i = 0; i < 9; ++i) spawner->EnemyDestroyed("a kill");
    a.Kill(a.All("EnemyDraug(Clone)").front());
    ASSERT_TRUE(spawner->bossFightStarting);
    spawner->EnemyDestroyed("EnemyCrow(Clone)");
    EXPECT_EQ(spawner->CrowCounter(), 0) << "clearing: no replacement";
    EXPECT_FALSE(spawner->bossFightStarted) << "crows do not count as enemies left";

    a.Clear();
    a.Frame();
    ASSERT_TRUE(spawner->bossFightStarted);
    spawner->EnemyDestroyed("EnemyCrow(Clone)");
    EXPECT_EQ(spawner->CrowCounter(), 1) << "during the fight the crow comes back";

    spawner->crowPrefab = {};
    a.Run(10);
    EXPECT_EQ(a.Errors(), 0) << "a battle that names no crow has none";
}

}  // namespace
}  // namespace draug::game::test
