#include "enemies/peikko/PeikkoAttackZoneScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/peikko/PeikkoControllerScript.h"

namespace draug::game {

void PeikkoAttackZoneScript::OnBegin() {
    peikkoControllerScript = GetEntity().GetScriptInParent<PeikkoControllerScript>();
}

// Once the Peikko or the player is dead the controller has been removed: the zone then does nothing.
void PeikkoAttackZoneScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    PeikkoControllerScript* peikko = peikkoControllerScript.Get();
    if (!peikko) return;
    peikko->inAttackRange = true;
    if (!peikko->attaking) peikko->Attack();
}

void PeikkoAttackZoneScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (PeikkoControllerScript* peikko = peikkoControllerScript.Get()) peikko->inAttackRange = false;
}

void PeikkoAttackZoneScript::Reflect(Reflector& r) { r.Field("peikkoControllerScript", peikkoControllerScript); }

DRAUG_SCRIPT(PeikkoAttackZoneScript);

}  // namespace draug::game
