#include "enemies/draug/DraugController.h"

#include "anim/Animator.h"
#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "enemies/common/Facing.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "enemies/common/EnemyHealth.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"

namespace draug::game {
namespace {

// A script of the draug's own as GetScript would find it: still there and not removed.
template <class T>
T* Live(const Ref<T>& script) {
    T* s = script.Get();
    return s && !s->IsRemoved() ? s : nullptr;
}

}  // namespace

void DraugController::OnCreate() {
    GetWorld().Physics().SetLayerCollision(kLayerEnemies, kLayerPlayer, false);
    animator = GetEntity().GetComponent<Animator>();
    target = GetWorld().FindEntity("Player");
}

void DraugController::OnBegin() {
    GetEntity().SetLayer(kLayerEnemies);
    currentSpeed = movementSpeed;
    rb = GetEntity().GetComponent<Body>();
    health = GetEntity().GetScript<EnemyHealth>();
    attackDamage = GetEntity().GetScript<EnemyAttackDamage>();
    Start(FlipIdle(flipIdleTime));
}

void DraugController::OnFrame() {
    EnemyAttackDamage* blow = Live(attackDamage);
    PlayerStatus* player = blow ? blow->playerStatus.Get() : nullptr;
    if (player && player->isDead) {
        AfterPlayerDead();
        return;
    }
    if (Dead()) {
        animator->SetTrigger("Death");
        currentSpeed = 0;
    }
}

void DraugController::AfterPlayerDead() {
    movementDirection = 1;
    currentSpeed = 0;
    animator->SetBool("PlayerDead", true);
    GetEntity().RemoveScript(this);
}

void DraugController::OnPhysicsStep() { Move(); }

bool DraugController::Dead() const {
    const EnemyHealth* h = Live(health);
    return h && h->dead;
}

void DraugController::Move() {
    if (attacking || idling || Dead()) return;
    animator->Play("Draug_walk_anim");
    // The body's damping (which brakes the draug whenever no walk sets its speed) also eats
    // into every walking step: the speed is set that much higher, so the step moves the draug
    // at movementSpeed.
    const float makeUp = 1 + FixedDeltaTime() * rb->LinearDamping();
    // With a 0.02 s step, damping 5 and currentSpeed 3, makeUp is 1.1 and the velocity set is 3.3.
    // The vertical speed is passed through so that walking does not cancel a fall.
    rb->SetVelocity({static_cast<float>(movementDirection * currentSpeed) * makeUp, rb->Velocity().y});
}

void DraugController::Flip() {
    Entity& self = GetEntity();
    if (attacking) {
        if (int d = FaceTowards(self, target->Position().x, 1)) movementDirection = d;
        return;
    }
    FaceDirection(self, movementDirection, 1);
    walkCoroutine = Start(Walk());
}

void DraugController::ChangeDirection() {
    movementDirection = -movementDirection;
    if (!Dead()) Flip();
}

void DraugController::Attack() {
    if (attacking) return;
    attacking = true;
    Flip();
    animator->SetTrigger("Attack");
    SoundManager::PlaySound(GetWorld(), "draugAttack");
    Start(Cooldown(cooldownTime));
}

Sequence DraugController::FlipIdle(float time) {
    animator->SetBool("Idle", true);
    idling = true;
    co_await Wait(time);
    ChangeDirection();
    idling = false;
    animator->SetBool("Idle", false);
}

Sequence DraugController::Walk() {
    co_await Wait(walkTime);
    // If a swing is running, the patrol stops here and Cooldown picks it up again through
    // ChangeDirection.
    if (!attacking) Start(FlipIdle(flipIdleTime));
}

Sequence DraugController::Cooldown(float time) {
    co_await Wait(time);
    // Cleared first: Attack refuses while it is set, and ChangeDirection would face the target
    // without starting a walk.
    attacking = false;
    if (inAttackRange) Attack();
    else ChangeDirection();
}

Sequence DraugController::WallTouch() {
    // This sequence belongs to the wall, not to the draug: after the wait the draug may be
    // gone, so it is reached only through a reference that reads as gone then.
    Ref<DraugController> draug = this;
    // Stopped before the new pause starts, or the old leg would later start a second one.
    walkCoroutine.Stop();
    Start(FlipIdle(flipIdleTime));
    wallTouch = true;
    // With the defaults this is 2 + 3 - 2 = 3 seconds.
    const float blocked = flipIdleTime + walkTime - 2;
    co_await Wait(blocked);
    if (DraugController* d = draug.Get()) d->wallTouch = false;
}

void DraugController::Reflect(Reflector& r) {
    r.Field("rb", rb);
    r.Field("attackZone", attackZone);
    r.Field("damageArea", damageArea);
    r.Field("target", target);
    r.Field("animator", animator);
    bool walking = walkCoroutine.IsRunning();  // shown in --dump; not a design-time value
    r.Field("walkCoroutine", walking);
    r.Field("movementDirection", movementDirection);
    r.Field("currentSpeed", currentSpeed);
    r.Field("movementSpeed", movementSpeed);
    r.Field("attackSpeed", attackSpeed);
    r.Field("inRange", inRange);
    r.Field("inAttackRange", inAttackRange);
    r.Field("attacking", attacking);
    r.Field("idling", idling);
    r.Field("wallTouch", wallTouch);
    r.Field("cooldownTime", cooldownTime);
    r.Field("walkTime", walkTime);
    r.Field("flipIdleTime", flipIdleTime);
    r.Operation("Attack", [this] { Attack(); });
}

DRAUG_SCRIPT(DraugController);

}  // namespace draug::game
