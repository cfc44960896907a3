/*
 * Binds the shared attack-range zone to DraugBossController under the field name
 * "draugBossController".
 */
#include "enemies/draugboss/DraugBossAttackZoneScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DraugBossAttackZoneScript::DraugBossAttackZoneScript() : AttackRangeZone("draugBossController") {}

DRAUG_SCRIPT(DraugBossAttackZoneScript);

}  // namespace draug::game
