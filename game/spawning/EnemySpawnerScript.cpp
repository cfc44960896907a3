/*
 * Runs the battle as a loop of timed sequences that share the counters and flags of one script.
 * OnBegin starts the two streams, which fill the arena up to each kind's limit. Reported deaths
 * come in through EnemyDestroyed, which either restarts a stream or, at the threshold, stops both
 * and asks for a boss. OnFrame waits for the arena to empty and starts BossFight; AfterBossFight
 * then adjusts the limits and starts NewWave, which sets the streams going again.
 */
#include "spawning/EnemySpawnerScript.h"

#include <algorithm>

#include "content/Content.h"
#include "core/Random.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"
#include "presentation/SongManager.h"
#include "progression/LevelManagerScript.h"
#include "spawning/SpawnPoint.h"

namespace draug::game {

namespace {
constexpr float kDraugY = -2.6f;
constexpr float kWitchPortalY = -3.0f;

}  // namespace

// What the spawner relies on and the scene lacks is a content fault, told once (the first
// time it is needed), and the battle goes on without it.
bool EnemySpawnerScript::FirstTimeMissing(const std::string& what) {
    // The name itself is the key, so each missing thing is reported once however many spawns ask
    // for it.
    if (std::find(missingTold_.begin(), missingTold_.end(), what) != missingTold_.end()) return false;
    missingTold_.push_back(what);
    return true;
}

// The markers, needed at every spawn.
const Entity* EnemySpawnerScript::Marker(const char* name) {
    const Entity* e = GetWorld().FindEntity(name);
    if (!e && FirstTimeMissing(name))
        Log::Error(std::string("EnemySpawnerScript: no entity '") + name + "' in the scene; no enemy spawns");
    return e;
}

void EnemySpawnerScript::OnBegin() {
    levelManagerScript = GetWorld().FindScript<LevelManagerScript>();
    songManager = GetWorld().FindScript<SongManager>();
    draugSpawningCo = Start(SpawnDraug());
    witchSpawningCo = Start(SpawnWitch());
}

void EnemySpawnerScript::OnFrame() {
    // Crows are left out of this sum, so one still in the air does not hold up the boss.
    enemyCount = draugCounter + witchCounter;
    if (enemyCount == 0 && bossFightStarting && !bossFightStarted) Start(BossFight());
}

Entity* EnemySpawnerScript::SpawnInArena(const TemplateRef& prefab, float y) {
    World& world = GetWorld();
    const Entity* playerMarker = Marker("Player");
    const Entity* leftMarker = Marker("EnemyLeftSpawnLimit");
    const Entity* rightMarker = Marker("EnemyRightSpawnLimit");
    if (!playerMarker || !leftMarker || !rightMarker) return nullptr;
    const Vec3 left = leftMarker->Position();
    const Vec3 right = rightMarker->Position();
    // The draw comes first and is moved only if it is too near. With spawnClearance 4, markers at
    // -10 and 10 and the player at x 0 on the same height, a draw of 1 becomes 5, while a draw of
    // 6 stays.
    const float x = SpawnPointClearOf(Random::Range(left.x, right.x), y, playerMarker->Position(), left, right, spawnClearance);
    Entity* enemy = world.Content()->Instantiate(world, prefab);
    if (enemy) enemy->SetPosition({x, y, 0});
    return enemy;
}

// The Stream is taken by value so that its references live in the sequence itself across the
// pauses. They point at the spawner's own fields, so writes to s change those fields and a raised
// limit is seen on the next round.
Sequence EnemySpawnerScript::SpawnStream(Stream s, bool pauseFirst) {
    s.spawning = true;
    if (pauseFirst) {
        s.time = Random::Range(s.timeMin, s.timeMax);
        co_await Wait(s.time);
    }
    for (;;) {
        // The limit is tested after each pause, not straight after a spawn, so spawning stays true
        // during the pause that follows the last one. With a limit of 2, a death in that pause
        // brings the counter to 1 and this same sequence fills the gap; EnemyDestroyed starts no
        // second one.
        if (s.counter >= s.limit) {
            s.spawning = false;
            co_return;
        }
        // Counted when it is spawned, so a witch takes up her place from the moment her portal
        // appears.
        s.counter += 1;
        SpawnInArena(s.prefab, s.y);
        s.time = Random::Range(s.timeMin, s.timeMax);
        co_await Wait(s.time);
    }
}

Sequence EnemySpawnerScript::SpawnDraug() {
    // The values fill Stream by position, so their order has to match its members.
    return SpawnStream({draugsSpawning, draugCounter, draugLimit, draugPrefab, kDraugY, draugSpawnTime, draugSapawnTimeMin,
                        draugSpawnTimeMax},
                       false);
}

// A witch's portal comes after a pause.
Sequence EnemySpawnerScript::SpawnWitch() {
    return SpawnStream({witchesSpawning, witchCounter, witchLimit, witchSpawnPortalPrefab, kWitchPortalY, witchSpawnTime,
                        witchSapawnTimeMin, witchSpawnTimeMax},
                       true);
}

Sequence EnemySpawnerScript::SpawnCrow() {
    if (crowLimit != 1 || crowCounter != 0) co_return;
    // Set before the pause, so a second call while the crow is still on its way returns at the
    // test above.
    crowCounter = 1;
    co_await Wait(Random::Range(4, 10));
    // A battle whose scene names no crow has none, however the waves raise crowLimit; its
    // crow stays "pending", so none is asked for again.
    if (crowPrefab.IsSet()) GetWorld().Content()->Instantiate(GetWorld(), crowPrefab);
}

const TemplateRef& EnemySpawnerScript::BossTemplate(int level) const {
    if (level == 0) return draugBoss;
    if (level == 1) return peikkoBoss;
    return fallenGodBoss;
}

// Its first stretch raises bossFightStarted in the frame it starts, so OnFrame starts it once.
Sequence EnemySpawnerScript::BossFight() {
    if (SongManager* songs = songManager.Get()) songs->PlayBossMusic();
    else if (FirstTimeMissing("SongManager"))
        Log::Error("EnemySpawnerScript on '" + GetEntity().Path() + "': no SongManager in the scene; the boss fights come without their music");
    if (waveKills == 0) waveKills = bossLevelTrigger;
    // The threshold is a running total, as killCounter is not reset. With 15 and 1.1 the first
    // fight gives 15 * 1.1 = 16.5, cut to 16, and a threshold of 31. This has to happen before the
    // wait: a crow killed during the fight would otherwise still pass the old threshold and ask
    // for another boss.
    waveKills = static_cast<int>(bossLevelTriggerMultiplier * static_cast<float>(waveKills));
    bossLevelTrigger += waveKills;
    bossFightStarting = false;
    bossFightStarted = true;
    co_await Wait(3);
    World& world = GetWorld();
    if (bossLevel >= 2) world.Content()->Instantiate(world, godSpawnEffect);
    world.Content()->Instantiate(world, BossTemplate(bossLevel));
}

void EnemySpawnerScript::AfterBossFight() {
    if (SongManager* songs = songManager.Get()) songs->PlayRegularMusic();
    bossFightStarted = false;
    bossLevel += 1;
    if (LevelManagerScript* level = levelManagerScript.Get()) {
        // The factor compounds: at 1.2, three fallen bosses leave 1.2 * 1.2 * 1.2 = 1.728 times
        // the starting value.
        level->enemyDamageMultiplier *= enemyStrengthMultiplier;
        level->enemyHealthMultiplier *= enemyStrengthMultiplier;
    } else if (FirstTimeMissing("LevelManagerScript")) {
        Log::Error("EnemySpawnerScript on '" + GetEntity().Path() + "': no LevelManagerScript in the scene; the waves do not grow stronger");
    }
    waveCount += 1;
    // Counting from 1, the first boss's fall makes this 2 and lets the crow in. Waves 3, 6 and 9
    // then add a draug, 4 and 8 a witch, and 12 one of each.
    if (waveCount == 2) {
        crowLimit = 1;
    } else {
        if (waveCount % 3 == 0) draugLimit += 1;
        if (waveCount % 4 == 0) witchLimit += 1;
    }
    Start(NewWave());
}

Sequence EnemySpawnerScript::NewWave() {
    co_await Wait(5);
    draugSpawningCo = Start(SpawnDraug());
    witchSpawningCo = Start(SpawnWitch());
    // Returns at once while crowLimit is not 1, or if the last crow is still alive or pending.
    Start(SpawnCrow());
}

void EnemySpawnerScript::EnemyDestroyed(const std::string& enemy) {
    killCounter += 1;
    // Kills of the enemies left standing come through here too, and count toward the next
    // threshold.
    if (killCounter >= bossLevelTrigger) {
        bossFightStarting = true;
        draugSpawningCo.Stop();
        witchSpawningCo.Stop();
        // A stopped sequence never reaches the line that lowers its flag, so both are lowered
        // here.
        draugsSpawning = false;
        witchesSpawning = false;
    }
    if (enemy == "EnemyDraug(Clone)") {
        draugCounter -= 1;
        if (!draugsSpawning && !bossFightStarting) draugSpawningCo = Start(SpawnDraug());
    } else if (enemy == "EnemyWitch(Clone)") {
        witchCounter -= 1;
        if (!witchesSpawning && !bossFightStarting) witchSpawningCo = Start(SpawnWitch());
    } else if (enemy == "EnemyCrow(Clone)") {
        // Cleared first, or SpawnCrow would take the dead crow for a living one and return.
        crowCounter = 0;
        if (!bossFightStarting) Start(SpawnCrow());
    }
}

void EnemySpawnerScript::Reflect(Reflector& r) {
    r.Field("draugPrefab", draugPrefab);
    r.Field("witchSpawnPortalPrefab", witchSpawnPortalPrefab);
    r.Field("peikkoBoss", peikkoBoss);
    r.Field("draugBoss", draugBoss);
    r.Field("fallenGodBoss", fallenGodBoss);
    r.Field("crowPrefab", crowPrefab);
    r.Field("godSpawnEffect", godSpawnEffect);
    r.Field("draugSapawnTimeMin", draugSapawnTimeMin);
    r.Field("draugSpawnTimeMax", draugSpawnTimeMax);
    r.Field("witchSapawnTimeMin", witchSapawnTimeMin);
    r.Field("witchSpawnTimeMax", witchSpawnTimeMax);
    r.Field("bossLevelTriggerMultiplier", bossLevelTriggerMultiplier);
    r.Field("enemyStrengthMultiplier", enemyStrengthMultiplier);
    r.Field("spawnClearance", spawnClearance);
    r.Field("draugSpawnTime", draugSpawnTime);
    r.Field("witchSpawnTime", witchSpawnTime);
    r.Field("draugLimit", draugLimit);
    r.Field("witchLimit", witchLimit);
    r.Field("bossLevelTrigger", bossLevelTrigger);
    r.Field("crowLimit", crowLimit);
    r.Field("killCounter", killCounter);
    r.Field("waveKills", waveKills);
    r.Field("draugCounter", draugCounter);
    r.Field("witchCounter", witchCounter);
    r.Field("crowCounter", crowCounter);
    r.Field("enemyCount", enemyCount);
    r.Field("waveCount", waveCount);
    r.Field("bossLevel", bossLevel);
    r.Field("draugsSpawning", draugsSpawning);
    r.Field("witchesSpawning", witchesSpawning);
    r.Field("bossFightStarting", bossFightStarting);
    r.Field("bossFightStarted", bossFightStarted);
    // Handles are shown in --dump as whether their sequence runs; they are not design-time values.
    bool draugSpawningRuns = draugSpawningCo.IsRunning();
    bool witchSpawningRuns = witchSpawningCo.IsRunning();
    r.Field("draugSpawningCo", draugSpawningRuns);
    r.Field("witchSpawningCo", witchSpawningRuns);
    r.Field("levelManagerScript", levelManagerScript);
    r.Field("songManager", songManager);
}

DRAUG_SCRIPT(EnemySpawnerScript);

}  // namespace draug::game
