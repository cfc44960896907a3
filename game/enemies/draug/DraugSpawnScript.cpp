/*
 * Delays the draug's controller until spawnTime has run out. OnFrame takes off the frame time and
 * SpawnTimer takes it off once more: from 1 s at 0.25 s a frame the wait is four frames, or three
 * with one SpawnTimer call.
 */
#include "enemies/draug/DraugSpawnScript.h"

#include "anim/Animator.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/draug/DraugController.h"

namespace draug::game {

void DraugSpawnScript::OnBegin() {
    animator = GetEntity().GetComponent<Animator>();
    draugController = GetEntity().GetScript<DraugController>();
    animator->SetTrigger("Spawn");
}

void DraugSpawnScript::SpawnTimer() { spawnTime -= DeltaTime(); }

void DraugSpawnScript::OnFrame() {
    spawnTime -= DeltaTime();
    if (spawnTime > 0) return;
    draugController->SetEnabled(true);
    GetEntity().RemoveScript(this);
}

void DraugSpawnScript::Reflect(Reflector& r) {
    r.Field("draugController", draugController);
    r.Field("animator", animator);
    r.Field("spawnTime", spawnTime);
    r.Operation("SpawnTimer", [this] { SpawnTimer(); });
}

DRAUG_SCRIPT(DraugSpawnScript);

}  // namespace draug::game
