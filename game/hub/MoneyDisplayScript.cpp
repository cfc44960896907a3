/*
 * Copies the profile's money into the label on each call to Show; nothing here watches for later
 * changes.
 */
#include "hub/MoneyDisplayScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "progression/GameManagerScript.h"

namespace draug::game {

void MoneyDisplayScript::OnBegin() { Show(); }

void MoneyDisplayScript::Show() {
    // Without a profile the label keeps its text.
    if (GameManagerScript* profile = GetWorld().FindScript<GameManagerScript>()) hub::SetNumber(moneyText, profile->currentMoney);
}

void MoneyDisplayScript::Reflect(Reflector& r) { r.Field("moneyText", moneyText); }

DRAUG_SCRIPT(MoneyDisplayScript);

}  // namespace draug::game
