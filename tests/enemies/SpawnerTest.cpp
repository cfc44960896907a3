// The spawner: the refill of the draugs, the kill report, the boss threshold and where a
// new enemy appears.
#include "Arena.h"

namespace draug::game::test {
namespace {

TEST(EnemySpawner, AKilledDraugIsReplacedAfterThePauseOrAtOnceOnceTheRefillHasEnded) {
    Arena a;
    auto* spawner = a.AddSpawner(2, 3, 3);
    a.Frame();
    EXPECT_EQ(a.Alive("EnemyDraug(Clone)"), 1) << "the first draug comes at once";
    EXPECT_TRUE(spawner->draugsSpawning);

    a.Run(1);
    a.Kill(a.All("EnemyDraug(Clone)").front());
    a.Frame();
    EXPECT_EQ(a.Alive("EnemyDraug(Clone)"), 0) << "the refill is pausing: no replacement yet";
    a.Run(2.1);  // the pause ends 3 s after the first spawn
    EXPECT_EQ(a.Alive("EnemyDraug(Clone)"), 1);
    a.Run(3);
    EXPECT_EQ(a.Alive("EnemyDraug(Clone)"), 2);
    a.Run(3);
    EXPECT_FALSE(spawner->draugsSpawning) << "full: the refill ended";
    EXPECT_EQ(spawner->DraugCounter(), 2);

    a.Kill(a.All("EnemyDraug(Clone)").front());
    EXPECT_EQ(a.Alive("EnemyDraug(Clone)"), 2) << "replaced inside the kill report";
    EXPECT_TRUE(spawner->draugsSpawning);
    EXPECT_EQ(spawner->KillCounter(), 2);
}

TEST(EnemySpawner, WithNoRoomNoDraugIsEverMade) {
    Arena a;
    auto* spawner = a.AddSpawner(0, 3, 3);
    spawner->witchLimit = 0;
    a.Run(10);
    EXPECT_EQ(a.Count("EnemyDraug(Clone)"), 0);
    EXPECT_FALSE(spawner->draugsSpawning);
    EXPECT_FALSE(spawner->witchesSpawning) << "the witches end after their first pause";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(EnemySpawner, TheKillThatReachesTheThresholdNeverBringsAReplacement) {
    // Every refill has ended, so below the threshold any kind's report would restart its own
    // (see the next test); the threshold kill stops spawning and restarts none.
    const char* kinds[] = {"EnemyDraug(Clone)", "EnemyWitch(Clone)", "EnemyCrow(Clone)"};
    for (const std::string kind : kinds) {
        Arena a;
        auto* spawner = a.AddSpawner(1, 1, 1, /*bossLevelTrigger=*/2);
        spawner->witchLimit = 0;
        spawner->witchSapawnTimeMin = spawner->witchSpawnTimeMax = 1;
        spawner->crowLimit = 1;
        a.Run(1.5);
        ASSERT_FALSE(spawner->draugsSpawning || spawner->witchesSpawning) << kind;
        ASSERT_EQ(a.Alive("EnemyDraug(Clone)"), 1) << kind;
        spawner->EnemyDestroyed("Peikko");  // kill 1: a kill only
        EXPECT_FALSE(spawner->bossFightStarting) << kind;

        if (kind == "EnemyDraug(Clone)") a.Kill(a.All(kind).front());  // kill 2
        else spawner->EnemyDestroyed(kind);
        EXPECT_TRUE(spawner->bossFightStarting) << kind;
        EXPECT_FALSE(spawner->draugsSpawning || spawner->witchesSpawning) << kind;
        EXPECT_EQ(spawner->CrowCounter(), 0) << kind << ": no crow pending";
        a.Run(12);
        EXPECT_EQ(a.Alive("EnemyDraug(Clone)"), kind == "EnemyDraug(Clone)" ? 0 : 1) << kind;
        EXPECT_FALSE(spawner->draugsSpawning || spawner->witchesSpawning) << kind;
        EXPECT_EQ(spawner->KillCounter(), 2) << kind;
    }
}

TEST(EnemySpawner, EachKindsReportRestartsItsOwnRefill) {
    Arena a;
    auto* spawner = a.AddSpawner(0, 3, 3);
    spawner->witchLimit = 0;
    spawner->crowLimit = 1;
    a.Run(7);  // both refills have ended
    ASSERT_FALSE(spawner->draugsSpawning || spawner->witchesSpawning);
    spawner->EnemyDestroyed("EnemyWitch(Clone)");
    EXPECT_TRUE(spawner->witchesSpawning) << "a witch is replaced after a fresh pause";
    EXPECT_FALSE(spawner->draugsSpawning);
    spawner->EnemyDestroyed("EnemyCrow(Clone)");
    EXPECT_EQ(spawner->CrowCounter(), 1) << "a crow is pending";
    spawner->EnemyDestroyed("EnemyCrow(Clone)");
    EXPECT_EQ(spawner->CrowCounter(), 1) << "at most one crow";
    EXPECT_EQ(spawner->KillCounter(), 3);
}

// The x that the first draw of a seeded generator gives over the spawn limits.
float FirstDraw(uint64_t seed) {
    Random::Seed(seed);
    return Random::Range(-10.0f, 10.0f);
}
// A seed whose first draw lands inside (lo, hi).
uint64_t SeedDrawingIn(float lo, float hi) {
    for (uint64_t seed = 1;; ++seed)
        if (float x = FirstDraw(seed); x > lo && x < hi) return seed;
}

TEST(EnemySpawner, ASpawnPointNearThePlayerMovesFourUnitsTowardTheFartherMarker) {
    struct Case {
        const char* what;
        float lo, hi;      // where the drawn x lies
        Vec2 player;       // relative to the drawn point (x) and the ground (y)
        bool absolute;     // player.x is a position, not relative
        float shift;
    } cases[] = {
        {"player nearer the left marker", -8, -6, {1, 0}, false, +4},
        {"player nearer the right marker", 6, 8, {-1, 0}, false, -4},
        {"player midway: a tie moves left", -2, 2, {0, 0}, true, -4},
        {"the moved point may still be near the player", -8, -6, {3.5f, 0}, false, +4},
        {"a player high in the air is far enough", -8, -6, {0, 4.8f}, false, 0},
        {"a point far from the player stays", 5, 8, {-5, 0}, true, 0},
    };
    for (const Case& c : cases) {
        Arena a;
        const uint64_t seed = SeedDrawingIn(c.lo, c.hi);
        const float drawn = FirstDraw(seed);
        a.MovePlayer(c.absolute ? c.player.x : drawn + c.player.x, kGroundTop + c.player.y);
        a.Frame();
        a.AddSpawner(1, 100, 100);
        Random::Seed(seed);
        a.Frame();
        auto draugs = a.All("EnemyDraug(Clone)");
        ASSERT_EQ(draugs.size(), 1u) << c.what;
        EXPECT_NEAR(draugs[0]->Position().x, drawn + c.shift, 1e-3f) << c.what;
    }
}

}  // namespace
}  // namespace draug::game::test
