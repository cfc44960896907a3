/*
 * Hands the shared AttackRangeZone its name for the witch's controller and registers the zone.
 */
#include "enemies/witch/WitchAttackZoneScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

WitchAttackZoneScript::WitchAttackZoneScript() : AttackRangeZone("witchControllerScript") {}

DRAUG_SCRIPT(WitchAttackZoneScript);

}  // namespace draug::game
