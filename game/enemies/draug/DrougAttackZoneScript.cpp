/*
 * Binds the shared attack-range zone to DraugController under the field name "draugController".
 */
#include "enemies/draug/DrougAttackZoneScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DrougAttackZoneScript::DrougAttackZoneScript() : AttackRangeZone("draugController") {}

DRAUG_SCRIPT(DrougAttackZoneScript);

}  // namespace draug::game
