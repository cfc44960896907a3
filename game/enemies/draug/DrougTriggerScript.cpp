#include "enemies/draug/DrougTriggerScript.h"

#include "core/ScriptRegistry.h"
#include "enemies/draug/DraugController.h"

namespace draug::game {

void DrougTriggerScript::OnCreate() { draugController = GetEntity().GetScriptInParent<DraugController>(); }

void DrougTriggerScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    DraugController* draug = draugController.Get();
    if (!draug) return;
    draug->target = other.entity;
    draug->inRange = true;
}

void DrougTriggerScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    if (DraugController* draug = draugController.Get()) draug->inRange = false;
}

void DrougTriggerScript::Reflect(Reflector& r) { r.Field("draugController", draugController); }

DRAUG_SCRIPT(DrougTriggerScript);

}  // namespace draug::game
