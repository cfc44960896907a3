#pragma once
// The battle's director, on the entity named "EnemySpawner". Each enemy kind has its own
// spawning sequence that refills the kind up to its limit and then ends; a death of that
// kind restarts it (a draug is then replaced at once, a witch after a fresh pause, a crow
// after 4 to 9 s). Every kill is counted; the kill that reaches bossLevelTrigger stops the
// regular spawning and raises bossFightStarting, and no replacement follows it.
//
// Draugs and witch portals appear at a random x between the markers "EnemyLeftSpawnLimit"
// and "EnemyRightSpawnLimit", never nearer than spawnClearance to the player
// (SpawnPointClearOf).
//
// Boss fights: once the threshold is reached and no draug or witch is left, BossFight
// switches to the boss music, raises the threshold by the next wave's kills and, 3 s later,
// brings the boss of bossLevel (BossTemplate). Each wave asks bossLevelTriggerMultiplier times
// the kills of the wave before it (truncated), the first wave the design-time threshold: with
// 15 and 1.1 the fights come at 15, 31, 48, 66, 85, ... kills. (Multiplying the whole total
// instead made every wave as long as all the waves before it together, and the battle stalled.) The boss's BossFightScript calls
// AfterBossFight at its death: regular music, both enemy multipliers times
// enemyStrengthMultiplier, the next wave number with its limit changes, and NewWave 5 s later.
#include <string>
#include <vector>

#include "common/KillCount.h"
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class LevelManagerScript;
class SongManager;

class EnemySpawnerScript : public Script, public KillCount {
public:
    TemplateRef draugPrefab;
    TemplateRef witchSpawnPortalPrefab;
    TemplateRef peikkoBoss;
    TemplateRef draugBoss;
    TemplateRef fallenGodBoss;
    TemplateRef crowPrefab;
    TemplateRef godSpawnEffect;
    float draugSapawnTimeMin = 0;
    float draugSpawnTimeMax = 0;
    float witchSapawnTimeMin = 0;
    float witchSpawnTimeMax = 0;
    float bossLevelTriggerMultiplier = 0;
    float enemyStrengthMultiplier = 1.2f;  // what each boss's fall multiplies enemy health and damage by
    float spawnClearance = 4;  // the least distance between a new enemy and the player

private:
    float draugSpawnTime = 0;
    float witchSpawnTime = 0;

public:
    int draugLimit = 0;
    int witchLimit = 0;
    int bossLevelTrigger = 0;
    int crowLimit = 0;

private:
    int killCounter = 0;
    int waveKills = 0;  // the kills the wave that ended last asked for; 0 before the first fight
    int draugCounter = 0;
    int witchCounter = 0;
    int crowCounter = 0;
    int enemyCount = 0;
    int waveCount = 1;
    int bossLevel = 0;

public:
    bool draugsSpawning = false;
    bool witchesSpawning = false;
    bool bossFightStarting = false;
    bool bossFightStarted = false;

private:
    SequenceHandle draugSpawningCo;
    SequenceHandle witchSpawningCo;
    Ref<LevelManagerScript> levelManagerScript;
    Ref<SongManager> songManager;
    std::vector<std::string> missingTold_;  // what was reported missing already

public:
    // The kill report of every enemy that dies, by the dead entity's name.
    void EnemyDestroyed(const std::string& enemy) override;
    // Ends the boss fight under way; called once per boss, by its BossFightScript.
    void AfterBossFight();
    // The boss that the fight after `level` won fights brings: the Draug boss, the Peikko,
    // then the Fallen God (whose arrival effect comes first) at every later fight.
    const TemplateRef& BossTemplate(int level) const;

    int KillCounter() const { return killCounter; }
    int DraugCounter() const { return draugCounter; }
    int WitchCounter() const { return witchCounter; }
    int CrowCounter() const { return crowCounter; }
    int WaveCount() const { return waveCount; }
    int BossLevel() const { return bossLevel; }

    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

private:
    // One kind that comes in a stream (the draugs, the witches' portals): its fields, read
    // afresh at every spawn, as the waves change them.
    struct Stream {
        bool& spawning;
        int& counter;
        const int& limit;
        const TemplateRef& prefab;
        float y;
        float& time;  // the pause drawn last
        const float& timeMin;
        const float& timeMax;
    };
    // Spawns one and pauses for a drawn time until the counter reaches the limit; with
    // pauseFirst, pauses before the first as well.
    Sequence SpawnStream(Stream s, bool pauseFirst);
    // The entity named `name`, or null with an error the first time it is found missing.
    const Entity* Marker(const char* name);
    bool FirstTimeMissing(const std::string& what);
    Sequence SpawnDraug();
    Sequence SpawnWitch();
    Sequence SpawnCrow();
    Sequence BossFight();
    Sequence NewWave();
    // Creates the template at a random x of the spawn area (moved away from the player) and
    // the height y.
    Entity* SpawnInArena(const TemplateRef& prefab, float y);
};

}  // namespace draug::game
