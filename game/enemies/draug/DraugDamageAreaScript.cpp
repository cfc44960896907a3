/*
 * Registers the damage area script; its behaviour all comes from DamageAreaCheck.
 */
#include "enemies/draug/DraugDamageAreaScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DRAUG_SCRIPT(DraugDamageAreaScript);

}  // namespace draug::game
