/*
 * Registers the board's tap script, whose behaviour comes entirely from PanelTouchScript.
 */
#include "hub/HighScoreTouchScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DRAUG_SCRIPT(HighScoreTouchScript);

}  // namespace draug::game
