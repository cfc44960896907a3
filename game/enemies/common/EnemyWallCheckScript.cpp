/*
 * Sorts entering sensors by tag and hands each to the controller found through the sensor's parent
 * lookup; other tags do nothing.
 */
#include "enemies/common/EnemyWallCheckScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/draug/DraugController.h"
#include "enemies/witch/WitchControllerScript.h"

namespace draug::game {

void EnemyWallCheckScript::OnZoneEnter(const ZoneEvent& other) {
    Entity* sensor = other.entity.Get();
    if (!sensor) return;
    if (other.tag == "DraugWallCheck") {
        DraugController* draug = sensor->GetScriptInParent<DraugController>();
        // The flag keeps a second contact from starting another sequence beside a running one; a
        // sensor without a DraugController is ignored.
        if (draug && !draug->wallTouch) Start(draug->WallTouch());
    } else if (other.tag == "WitchWallCheck") {
        WitchControllerScript* witch = sensor->GetScriptInParent<WitchControllerScript>();
        if (witch && !witch->wallTouch) witch->WallTouch();
    }
}

DRAUG_SCRIPT(EnemyWallCheckScript);

}  // namespace draug::game
