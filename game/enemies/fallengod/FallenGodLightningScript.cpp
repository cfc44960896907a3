#include "enemies/fallengod/FallenGodLightningScript.h"

#include "anim/Animator.h"
#include "content/Content.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "physics/Physics.h"

namespace draug::game {

namespace {
constexpr float kBottomLine = -3.0f;
constexpr float kLeftLine = -13.0f;
}  // namespace

void FallenGodLightningScript::OnBegin() {
    rb = GetEntity().GetComponent<Body>();
    // One template serves both kinds; its look follows the direction it was given.
    if (Animator* look = GetEntity().GetComponent<Animator>())
        look->Play(moveVertical ? "GodBolt_fall_anim" : "GodBolt_ground_anim");
}

void FallenGodLightningScript::OnPhysicsStep() {
    const Vec2 v = rb->Velocity();
    if (moveVertical)
        rb->SetVelocity({v.x, -moveSpeed});
    else
        rb->SetVelocity({-moveSpeed, v.y});
}

void FallenGodLightningScript::OnFrame() {
    const Vec3 at = GetEntity().Position();
    if (at.y < kBottomLine || at.x < kLeftLine) Burst();
}

void FallenGodLightningScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag != "Player") return;
    Ref<EnemyAttackDamage>(GetEntity().GetScript<EnemyAttackDamage>())->GiveDamage();
    Burst();
}

// The bolt's hooks stop once its entity is marked for removal, so it bursts only once.
void FallenGodLightningScript::Burst() {
    if (Entity* explosion = GetWorld().Content()->Instantiate(GetWorld(), explotion))
        explosion->SetPosition(GetEntity().Position());
    GetEntity().Destroy();
}

void FallenGodLightningScript::Reflect(Reflector& r) {
    r.Field("moveSpeed", moveSpeed);
    r.Field("moveVertical", moveVertical);
    r.Field("explotion", explotion);
    r.Field("rb", rb);
}

DRAUG_SCRIPT(FallenGodLightningScript);

}  // namespace draug::game
