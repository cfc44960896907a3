/*
 * Shows the dialog when the player enters the zone and hides it when the player leaves, while
 * OnFrame polls the two virtual buttons for the answer.
 */
#include "progression/PortalScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "input/Input.h"
#include "progression/MenuScript.h"

namespace draug::game {

void PortalScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag == "Player") SetShown(portalDialog, true);
}

void PortalScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag == "Player") SetShown(portalDialog, false);
}

void PortalScript::OnFrame() {
    Input& in = GetWorld().GetInput();
    // When both buttons go down in the same frame, "Yes" wins.
    if (in.VirtualButtonDown("Yes")) GetWorld().LoadScene("SampleScene");
    else if (in.VirtualButtonDown("No")) SetShown(portalDialog, false);
}

void PortalScript::Reflect(Reflector& r) { r.Field("portalDialog", portalDialog); }

DRAUG_SCRIPT(PortalScript);

}  // namespace draug::game
