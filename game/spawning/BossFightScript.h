#pragma once
// The watcher every boss carries on its root entity: once the boss's EnemyHealth is dead
// while a boss fight is under way, it ends the fight through the spawner. By then the death
// has already added the boss's score and drops. The watcher reports once and then removes
// itself, so a dead boss that still lies there when the next fight begins cannot end it.
// After the player's death the spawner is gone and nothing is called.
#include "content/Reflect.h"

namespace draug::game {

class EnemySpawnerScript;

class BossFightScript : public Script {
private:
    Ref<EnemySpawnerScript> enemySpawner;

public:
    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
