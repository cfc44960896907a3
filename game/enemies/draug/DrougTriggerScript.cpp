/*
 * Writes the player's entry and exit into DraugController. The exit clears only inRange: target
 * stays set, so a later swing still has something to face.
 */
#include "enemies/draug/DrougTriggerScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

DrougTriggerScript::DrougTriggerScript() : PlayerZone("draugController") {}

void DrougTriggerScript::PlayerEntered(DraugController& draug, const ZoneEvent& other) {
    draug.target = other.entity;
    draug.inRange = true;
}

void DrougTriggerScript::PlayerLeft(DraugController& draug) { draug.inRange = false; }

DRAUG_SCRIPT(DrougTriggerScript);

}  // namespace draug::game
