/*
 * Steers the bolt at the player's current position each frame until it touches the player or the
 * ground or its flying time runs out. These ends all pass through DestroyBolt, which leaves an
 * explosion where the bolt was; a touch of the player goes to HurtPlayer first.
 */
#include "enemies/witch/WitchLightningBoltScript.h"

#include "content/Content.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "log/Log.h"

namespace draug::game {

namespace {
// Goes at most maxStep along the line and never past the goal. From (0, 0) to (3, 4) the length is
// 5, so a step of 1 gives (0.6, 0.8) and a step of 6 gives (3, 4).
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const Vec2 gap = to - from;
    const float length = gap.Length();
    if (length <= maxStep || length == 0) return to;
    return from + gap * (maxStep / length);
}
}  // namespace

void WitchLightningBoltScript::OnCreate() { target = GetWorld().FindEntity("Player"); }

void WitchLightningBoltScript::OnBegin() { Start(FlyTime()); }

void WitchLightningBoltScript::OnFrame() {
    Entity& bolt = GetEntity();
    Entity* player = target.Get();
    // Without a player the bolt stays where it is; FlyTime still ends it.
    if (!player) return;
    const Vec2 next = MoveTowards(bolt.Position().xy(), player->Position().xy(), speed * DeltaTime());
    bolt.SetPosition({next.x, next.y, 0});
}

void WitchLightningBoltScript::OnZoneEnter(const ZoneEvent& other) {
    if (GetEntity().IsDestroyPending()) return;  // already ended in this step
    if (other.tag == "Player") {
        HurtPlayer();
        DestroyBolt();
    } else if (other.tag == "Ground") {
        DestroyBolt();
    }
}

void WitchLightningBoltScript::HurtPlayer() {
    EnemyAttackDamage* damage = GetEntity().GetScript<EnemyAttackDamage>();
    // The fallback may find another enemy's script, and the hit then goes through that one.
    if (!damage) damage = GetWorld().FindScript<EnemyAttackDamage>();
    if (!damage) {
        Log::Warning("WitchLightningBoltScript on '" + GetEntity().Name() + "': no EnemyAttackDamage on the bolt or in the scene, the hit does no damage");
        return;
    }
    damage->GiveDamage();
}

void WitchLightningBoltScript::Explode() {
    if (Entity* explosion = GetWorld().Content()->Instantiate(GetWorld(), explosionPrefab))
        explosion->SetPosition(GetEntity().Position());
}

void WitchLightningBoltScript::DestroyBolt() {
    if (GetEntity().IsDestroyPending()) return;
    // Explode reads the entity's position, so it comes before Destroy.
    Explode();
    GetEntity().Destroy();
}

Sequence WitchLightningBoltScript::FlyTime() {
    co_await Wait(flyTime);
    Explode();
    DestroyBolt();
}

void WitchLightningBoltScript::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("explosionPrefab", explosionPrefab);
    r.Field("speed", speed);
    r.Field("flyTime", flyTime);
    r.Operation("DestroyBolt", [this] { DestroyBolt(); });
}

DRAUG_SCRIPT(WitchLightningBoltScript);

}  // namespace draug::game
