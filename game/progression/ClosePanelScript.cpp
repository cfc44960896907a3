/*
 * Offers one operation, Close, which switches its own entity off; nothing here switches it on
 * again.
 */
#include "progression/ClosePanelScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

void ClosePanelScript::Close() { GetEntity().SetActive(false); }

void ClosePanelScript::Reflect(Reflector& r) { r.Operation("Close", [this] { Close(); }); }

DRAUG_SCRIPT(ClosePanelScript);

}  // namespace draug::game
