/*
 * Runs a strike as one synchronous pass: Attack checks its two gates, collects the colliders in
 * reach, deals with each by its tag or script, and only then starts the sequence that closes the
 * canAttack gate. The damage is read from the profile once, as the script begins, so a later
 * change to the profile does not reach this script.
 */
#include "player/PlayerAttack.h"

#include <vector>

#include "common/Profile.h"
#include "content/Reflect.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "common/Damageable.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"

namespace draug::game {

void PlayerAttack::OnBegin() {
    if (auto* profile = GetWorld().FindScript<Profile>()) weaponDamage = profile->MaxDamage();
}

void PlayerAttack::Attack() {
    if (!canAttack) return;
    if (auto* status = GetEntity().GetScript<PlayerStatus>(); status && status->isDead) return;

    if (animator) animator->Play("Player_attack_anim");
    SoundManager::PlaySound(GetWorld(), "weapon");

    // Without an attackPoint the circle is centred on the player itself, so the strike still
    // lands.
    Vec2 centre = attackPoint ? attackPoint->Position().xy() : GetEntity().Position().xy();
    // Held as Refs: a hit may switch off or remove what a later collider belongs to.
    std::vector<Ref<Collider>> hits;
    for (Collider* c : GetWorld().Physics().OverlapCircle(centre, attackRange, enemyLayers)) hits.emplace_back(c);
    for (const Ref<Collider>& hit : hits) {
        Collider* c = hit.Get();
        // A Ref whose collider went away during an earlier hit reads as null here and is skipped.
        if (!c) continue;
        Entity& target = c->GetEntity();
        if (target.CompareTag("Enemy")) {
            if (auto* health = target.GetScriptInParent<Damageable>()) health->TakeDamage(weaponDamage);
        } else if (Script* bolt = target.GetScriptByName("WitchLightningBoltScript")) {
            InvokeOperation(*bolt, "DestroyBolt");
        }
    }

    // The sequence runs up to its first wait inside Start, so canAttack is already false when
    // Attack returns.
    Start(AttackCooldown());
}

Sequence PlayerAttack::AttackCooldown() {
    canAttack = false;
    co_await Wait(attackCooldown);
    canAttack = true;
}

void PlayerAttack::Reflect(Reflector& r) {
    r.Field("animator", animator);
    r.Field("attackPoint", attackPoint);
    r.Field("enemyLayers", enemyLayers);
    r.Field("attackRange", attackRange);
    r.Field("attackCooldown", attackCooldown);
    r.Field("canAttack", canAttack);
    r.Field("weaponDamage", weaponDamage);
    r.Operation("Attack", [this] { Attack(); });
}

DRAUG_SCRIPT(PlayerAttack);

}  // namespace draug::game
