/*
 * Registers its own entity with the scene's CameraFollow once, at the start; a later Keep replaces
 * it, and without a CameraFollow nothing happens.
 */
#include "presentation/CameraFocus.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "presentation/CameraFollow.h"

namespace draug::game {

void CameraFocus::OnBegin() {
    if (auto* follow = GetWorld().FindScript<CameraFollow>()) follow->Keep(&GetEntity(), halfWidth, height);
}

void CameraFocus::Reflect(Reflector& r) { r.Field("halfWidth", halfWidth);
    r.Field("height", height);
}

DRAUG_SCRIPT(CameraFocus);

}  // namespace draug::game
