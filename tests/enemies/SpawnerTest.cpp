// The spawner: the refill of the draugs, the kill report, the boss threshold and where a
// new enemy appears.
#include "Arena.h"
#include "spawning/SpawnPoint.h"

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

// A scene without one of the markers the spawner places enemies by is a content fault: the
// first spawn it stops says which marker is missing, and the battle goes on without that enemy.
TEST(EnemySpawner, AMissingMarkerStopsEachSpawnWithAnErrorNamingIt) {
    for (const std::string marker : {"Player", "EnemyLeftSpawnLimit", "EnemyRightSpawnLimit"}) {
        Arena a;
        a.w.FindEntity(marker)->SetName(marker + "Gone");
        a.AddSpawner(2, 1, 1);
        a.Run(1.5);  // two draug spawns: at once and after the pause
        EXPECT_EQ(a.Count("EnemyDraug(Clone)"), 0) << marker;
        int naming = 0;
        for (auto& l : a.log.Lines())
            if (l.level == LogLevel::Error && l.text == "EnemySpawnerScript: no entity '" + marker + "' in the scene; no enemy spawns") ++naming;
        EXPECT_EQ(naming, 1) << marker << ": once, not at every spawn";
        EXPECT_EQ(a.Errors(), 1) << marker << ": nothing else goes wrong";
    }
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

// Markers at x -10 and 10; the spawn height and the player's are the same unless a case
// lifts the player.
TEST(SpawnPoint, EndsClearOfThePlayerAndBetweenTheMarkers) {
    struct Case {
        const char* what;
        float drawn;
        Vec2 player;
        float expected;
        float left = -10, right = 10;
    } cases[] = {
        {"a point far enough away stays", 8, {0, 0}, 8},
        {"near, right of the player: further right", 1, {0, 0}, 5},
        {"near, left of the player: further left", -1, {0, 0}, -5},
        {"right at the player: toward the farther marker", 6, {6, 0}, 2},
        {"beside a player near a marker: not onto the player", -7, {-3.5f, 0}, -10},
        {"no room on its own side: the other side", 9, {8, 0}, 3},
        {"its own side ends at the marker", 7, {5, 0}, 10},
        {"a player high in the air is far enough", 2, {2, 4.5f}, 2},
        {"a player a little up needs less room beside it", 1, {0, 3}, 5},
        {"no room anywhere: the marker farther from the player", 0, {0.5f, 0}, -3, -3, 3},
        {"markers given the wrong way round", 1, {0, 0}, 5, 10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 player{c.player.x, -2.6f + c.player.y, 0};
        const float x = SpawnPointClearOf(c.drawn, -2.6f, player, {c.left, -2.6f, 0}, {c.right, -2.6f, 0}, 4);
        EXPECT_NEAR(x, c.expected, 1e-4f);
        EXPECT_GE(x, std::min(c.left, c.right));
        EXPECT_LE(x, std::max(c.left, c.right));
    }
}

// Wherever the player stands, every draug the spawner makes appears inside the markers and
// at least spawnClearance from the player.
TEST(EnemySpawner, NoDraugAppearsNearThePlayer) {
    for (float playerX : {-9.5f, -6.5f, -1.0f, 0.0f, 3.0f, 7.0f, 9.8f}) {
        SCOPED_TRACE(playerX);
        Arena a;
        a.MovePlayer(playerX);
        a.w.Physics().SetLayerCollision(8, 8, false);  // so that they do not push each other away
        a.Frame();
        auto* spawner = a.AddSpawner(25, 0.02f, 0.02f);
        Random::Seed(static_cast<uint64_t>(playerX * 10 + 100));
        a.Frames(30);  // each still stands where it appeared: its spawn time is 1 s
        ASSERT_EQ(a.Count("EnemyDraug(Clone)"), 25);
        for (Entity* d : a.All("EnemyDraug(Clone)")) {
            const Vec3 at{d->Position().x, -2.6f, 0};
            EXPECT_GE(Distance(at, a.player->Position()), spawner->spawnClearance - 1e-3f) << "x " << at.x;
            EXPECT_GE(at.x, -10);
            EXPECT_LE(at.x, 10);
        }
    }
}

}  // namespace
}  // namespace draug::game::test
