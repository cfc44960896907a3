/*
 * Registers the PanelTouchScript instance that opens the shop window through ShopScript.
 */
#include "hub/ShopTouchScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DRAUG_SCRIPT(ShopTouchScript);

}  // namespace draug::game
