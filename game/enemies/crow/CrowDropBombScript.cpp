/*
 * Watches a falling bomb and ends it through Burst, either when it drops below kRemoveBelow or,
 * after dealing damage, when the player enters its zone.
 */
#include "enemies/crow/CrowDropBombScript.h"

#include "content/Content.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"

namespace draug::game {

void CrowDropBombScript::OnFrame() {
    if (GetEntity().Position().y < kRemoveBelow) Burst();
}

void CrowDropBombScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    // The amount comes from the bomb's own EnemyAttackDamage, so the crow is not needed for the
    // hit.
    Ref<EnemyAttackDamage>(GetEntity().GetScript<EnemyAttackDamage>())->GiveDamage();
    Burst();
}

void CrowDropBombScript::Burst() {
    Entity& self = GetEntity();
    if (self.IsDestroyPending()) return;  // a touch and the fall in one frame end it once
    // The effect is optional: without a name the bomb is destroyed with nothing put in its place.
    if (!burstEffect.name.empty()) {
        World& world = GetWorld();
        if (Entity* burst = world.Content()->Instantiate(world, burstEffect)) burst->SetPosition(self.Position());
    }
    self.Destroy();
}

void CrowDropBombScript::Reflect(Reflector& r) { r.Field("burstEffect", burstEffect); }

DRAUG_SCRIPT(CrowDropBombScript);

}  // namespace draug::game
