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
#include <string>

#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class LevelManagerScript;
class SongManager;

class EnemySpawnerScript : public Script {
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

public:
    // The kill report of every enemy that dies, by the dead entity's name.
    void EnemyDestroyed(const std::string& enemy);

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
    Sequence SpawnDraug();
    Sequence SpawnWitch();
    Sequence SpawnCrow();
    // Creates the template at a random x of the spawn area (moved away from the player) and
    // the height y.
    Entity* SpawnInArena(const TemplateRef& prefab, float y);
};

}  // namespace draug::game
