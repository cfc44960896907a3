#include "enemies/common/EnemyWallCheckScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/draug/DraugController.h"

namespace draug::game {

void EnemyWallCheckScript::OnZoneEnter(const ZoneEvent& other) {
    Entity* sensor = other.entity.Get();
    if (!sensor) return;
    if (other.tag == "DraugWallCheck") {
        DraugController* draug = sensor->GetScriptInParent<DraugController>();
        if (draug && !draug->wallTouch) Start(draug->WallTouch());
    }
}

DRAUG_SCRIPT(EnemyWallCheckScript);

}  // namespace draug::game
