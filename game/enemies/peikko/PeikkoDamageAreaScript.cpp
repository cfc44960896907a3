/*
 * Registers the Peikko's damage area, whose behaviour comes entirely from DamageAreaCheck.
 */
#include "enemies/peikko/PeikkoDamageAreaScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DRAUG_SCRIPT(PeikkoDamageAreaScript);

}  // namespace draug::game
