#include "spawning/BossFightScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyHealth.h"
#include "spawning/EnemySpawnerScript.h"

namespace draug::game {

void BossFightScript::OnBegin() { enemySpawner = GetWorld().FindScript<EnemySpawnerScript>(); }

void BossFightScript::OnFrame() {
    EnemySpawnerScript* spawner = enemySpawner.Get();
    if (!spawner || !spawner->bossFightStarted) return;
    if (!Ref<EnemyHealth>(GetEntity().GetScript<EnemyHealth>())->dead) return;
    spawner->AfterBossFight();
    // The dead boss lies on until its EnemyHealth removes it; by then the next fight may
    // have begun, which this boss must not end.
    GetEntity().RemoveScript(this);
}

void BossFightScript::Reflect(Reflector& r) { r.Field("enemySpawner", enemySpawner); }

DRAUG_SCRIPT(BossFightScript);

}  // namespace draug::game
