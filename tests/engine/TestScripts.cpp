/*
 * Registers the two test scripts with the engine's script registry.
 */
#include "TestScripts.h"

#include "core/ScriptRegistry.h"

namespace draug::test {
DRAUG_SCRIPT(Recorder);
DRAUG_SCRIPT(AllFields);
}  // namespace draug::test
