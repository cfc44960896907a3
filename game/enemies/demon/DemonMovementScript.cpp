/*
 * Runs a demon as a per-frame choice between walking, striking and cooling down. Each frame first
 * checks for a death, then walks unless attackMode holds it still, picks a new marker if the
 * patrol has reached its end, and lets EnemyLogic act while inRange is set. Walking and facing
 * both follow target, so patrol and chase share the same code. A strike gives way to its cooldown
 * only once TriggerCooling has raised cooling.
 */
#include "enemies/demon/DemonMovementScript.h"

#include <cmath>

#include "anim/Animator.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/SolidCollider.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"

namespace draug::game {

namespace {
constexpr const char* kStrikeState = "Demon_attack_animation";

void SetActive(const Ref<Entity>& e, bool active) {
    if (Entity* p = e.Get()) p->SetActive(active);
}
}  // namespace

void DemonMovementScript::OnCreate() {
    SelectTarget();
    // timer is counted down during play, so its starting length is saved here for Attack and
    // Cooldown to refill from.
    intTimer = timer;
    animator = GetEntity().GetComponent<Animator>();
}

// Asks the animator rather than attackMode, which stays raised through the cooldown as well.
bool DemonMovementScript::Striking() const {
    const Animator* a = animator.Get();
    return a && a->IsInState(kStrikeState);
}

void DemonMovementScript::OnFrame() {
    const EnemyHealth* health = GetEntity().GetScript<EnemyHealth>();
    const bool ownDeath = health && health->dead;
    const EnemyAttackDamage* attackDamage = GetEntity().GetScript<EnemyAttackDamage>();
    const PlayerStatus* player = attackDamage ? attackDamage->playerStatus.Get() : nullptr;
    if (ownDeath || (player && player->isDead)) {
        Shutdown(ownDeath);
        return;
    }
    if (!attackMode) Move();
    if (!InsideofLimits() && !inRange && !Striking()) SelectTarget();
    if (inRange) {
        Flip();
        EnemyLogic();
    }
}

void DemonMovementScript::Shutdown(bool ownDeath) {
    PassThroughPlayer(GetEntity());
    SetEnabled(false);
    SetActive(attackZone, false);
    SetActive(triggerArea, false);
    SetActive(damageArea, false);
    if (Animator* a = animator.Get()) a->SetBool("Attack", false);
    if (ownDeath) {
        // The turn adds to the current angle, so it must happen once; disabling the script above
        // keeps OnFrame from repeating it.
        Vec3 r = GetEntity().Rotation();
        r.z += 90;
        GetEntity().SetRotation(r);
    }
}

void DemonMovementScript::Move() {
    if (Striking()) return;
    const Entity* goal = target.Get();
    if (!goal) return;
    Entity& self = GetEntity();
    const Vec3 p = self.Position();
    const float dx = goal->Position().x - p.x;
    const float step = moveSpeed * DeltaTime();
    // Lands exactly on the goal when it is within one step: at speed 3 and a 0.02 s frame the step
    // is 0.06, so a gap of 0.04 closes fully instead of being overshot. On a marker, that exact
    // landing is what makes InsideofLimits false.
    const float x = std::fabs(dx) <= step ? goal->Position().x : p.x + std::copysign(step, dx);
    self.SetPosition({x, p.y, 0});
}

// A demon standing on a marker's x counts as outside, so it picks its next target there.
bool DemonMovementScript::InsideofLimits() const {
    const float x = GetEntity().Position().x;
    return x > leftLimit->Position().x && x < rightLimit->Position().x;
}

void DemonMovementScript::SelectTarget() {
    const Vec3 p = GetEntity().Position();
    const float toLeft = Distance(leftLimit->Position(), p);
    const float toRight = Distance(rightLimit->Position(), p);
    // With markers at 0 and 10 and the demon level with them at 10, the distances are 10 and 0, so
    // it heads left. At 13, after a chase, they are 13 and 3, with the same result.
    target = toLeft > toRight ? leftLimit : rightLimit;
    Flip();
}

void DemonMovementScript::Flip() {
    const Entity* goal = target.Get();
    if (!goal) return;
    Entity& self = GetEntity();
    Vec3 r = self.Rotation();
    r.y = self.Position().x > goal->Position().x ? 180 : 0;
    self.SetRotation(r);
}

void DemonMovementScript::EnemyLogic() {
    const Vec3 d = target->Position() - GetEntity().Position();
    distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance > attackDistance && cooling)
        StopAttack();
    else if (distance <= attackDistance && !cooling)
        Attack();
    // A strike in progress runs to its end whatever the distance: only TriggerCooling ends it.
    if (cooling) {
        SetActive(damageArea, false);
        Cooldown();
        // Lowering the flag also readies the roar, since Attack plays it only when it finds the
        // flag down.
        animator->SetBool("Attack", false);
    }
}

void DemonMovementScript::Attack() {
    // Repeated every frame while the player stays close: the roar goes with a strike's start.
    if (!animator->GetBool("Attack")) SoundManager::PlaySound(GetWorld(), "demonAttack");
    // The damage area is switched on by the strike's own frame, once the claws come down.
    attackMode = true;
    // Refilled in each striking frame, so a cooldown starts at full length even if StopAttack cut
    // the last one short.
    timer = intTimer;
    animator->SetBool("Attack", true);
}

void DemonMovementScript::StopAttack() {
    SetActive(damageArea, false);
    attackMode = false;
    cooling = false;
    animator->SetBool("Attack", false);
}

// Counts only in frames with the player within reach: stepping back cancels it instead.
void DemonMovementScript::Cooldown() {
    timer -= DeltaTime();
    if (timer <= 0 && cooling && attackMode) {
        cooling = false;
        timer = intTimer;
    }
}

void DemonMovementScript::TriggerCooling() { cooling = true; }

void DemonMovementScript::Reflect(Reflector& r) {
    r.Field("raycastMask", raycastMask);
    r.Field("attackDistance", attackDistance);
    r.Field("moveSpeed", moveSpeed);
    r.Field("timer", timer);
    r.Field("leftLimit", leftLimit);
    r.Field("rightLimit", rightLimit);
    r.Field("target", target);
    r.Field("inRange", inRange);
    r.Field("attackZone", attackZone);
    r.Field("triggerArea", triggerArea);
    r.Field("damageArea", damageArea);
    r.Field("animator", animator);
    r.Field("distance", distance);
    r.Field("attackMode", attackMode);
    r.Field("cooling", cooling);
    r.Field("intTimer", intTimer);
    // Makes the method reachable by name for the strike's animation event; without that call
    // cooling is never raised and no cooldown starts.
    r.Operation("TriggerCooling", [this] { TriggerCooling(); });
    r.Operation("SelectTarget", [this] { SelectTarget(); });
    r.Operation("Flip", [this] { Flip(); });
}

DRAUG_SCRIPT(DemonMovementScript);

}  // namespace draug::game
