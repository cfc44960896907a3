#include "enemies/witch/WitchAttackZoneScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/witch/WitchControllerScript.h"

namespace draug::game {

void WitchAttackZoneScript::OnCreate() { witchControllerScript = GetEntity().GetScriptInParent<WitchControllerScript>(); }

// After the witch's death her controller is gone: the zone then does nothing.
void WitchAttackZoneScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    WitchControllerScript* witch = witchControllerScript.Get();
    if (!witch) return;
    witch->inAttackRange = true;
    witch->Attack();
}

void WitchAttackZoneScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (WitchControllerScript* witch = witchControllerScript.Get()) witch->inAttackRange = false;
}

void WitchAttackZoneScript::Reflect(Reflector& r) { r.Field("witchControllerScript", witchControllerScript); }

DRAUG_SCRIPT(WitchAttackZoneScript);

}  // namespace draug::game
