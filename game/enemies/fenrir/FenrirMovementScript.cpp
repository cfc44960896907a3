/*
 * Moves Fenrir in two ways: Move sets the body's velocity while it patrols or recovers, and
 * AttackMove shifts its position while it lunges. OnFrame keeps the timers and changes the state,
 * and the physics step acts on it through the shared flags attacking and attacked. When a recovery
 * runs out, OnFrame sets attacking again, which starts the next lunge. A dead player is tested
 * before Fenrir's own death and the recovery, and skips both.
 */
#include "enemies/fenrir/FenrirMovementScript.h"

#include <cmath>

#include "core/ScriptRegistry.h"
#include "enemies/common/Facing.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/SolidCollider.h"
#include "enemies/fenrir/FenrirAttackCheck.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"
#include "render/Sprite.h"

namespace draug::game {

namespace {
constexpr float kScale = 0.55f;
constexpr float kCloseIn = 3;  // inside this distance the lunge doubles its pace and jumps
constexpr float kRecovery = 0.6f;
}  // namespace

void FenrirMovementScript::OnCreate() { target = GetWorld().FindEntity("Player"); }

void FenrirMovementScript::OnBegin() {
    currentSpeed = movementSpeed;
    rb = GetEntity().GetComponent<Body>();
}

void FenrirMovementScript::OnFrame() {
    if (!attacking) {
        FlipTimer();
        ChangeDirection();
    }
    const EnemyAttackDamage* attackDamage = GetEntity().GetScript<EnemyAttackDamage>();
    // The player's status is reached through Fenrir's own EnemyAttackDamage; without one the
    // player counts as alive.
    const PlayerStatus* player = attackDamage ? attackDamage->playerStatus.Get() : nullptr;
    if (player && player->isDead) {
        // Repeated every frame because ChangeDirection above may just have reversed the direction;
        // this sets it back to 1 before the next physics step.
        AfterPlayerDead();
        return;
    }
    if (const EnemyHealth* health = GetEntity().GetScript<EnemyHealth>(); health && health->dead) {
        Die();
        return;
    }
    if (attacked) {
        AfterAttack();
        delay -= DeltaTime();
        // Ends the recovery: delay is refilled for the next bite and the leap is allowed again.
        // The direction set here has no effect on the lunge, which faces the player.
        if (delay <= 0) {
            movementDirection = -1;
            delay = kRecovery;
            attacking = true;
            attacked = false;
            jumped = false;
        }
    }
}

void FenrirMovementScript::Die() {
    if (Body* body = rb.Get()) body->SetGravityScale(3);
    PassThroughPlayer(GetEntity());
    SetEnabled(false);
    // The bite box belongs to the check's entity, so removing that entity also keeps the falling
    // body from biting.
    if (auto* check = GetEntity().GetScriptInChildren<FenrirAttackCheck>()) check->DestroyThis();
}

void FenrirMovementScript::ChangeDirection() {
    // The timer keeps running during a recovery although no turn is allowed then, so it can be
    // well below 0 when the patrol resumes and the turn comes at once. Resetting it to flipTime
    // drops that overrun.
    if (flipTimeLeft > 0 || attacking || attacked) return;
    flipTimeLeft = flipTime;
    movementDirection = -movementDirection;
    Flip();
}

void FenrirMovementScript::FlipTimer() { flipTimeLeft -= DeltaTime(); }

void FenrirMovementScript::OnPhysicsStep() {
    Move();
    if (attacking) AttackMove();
}

void FenrirMovementScript::Move() {
    if (attacking) return;
    Body* body = rb.Get();
    if (!body) return;
    // Only x is driven; y is kept so that gravity and the leap still work.
    body->SetVelocity({static_cast<float>(movementDirection * currentSpeed), body->Velocity().y});
}

void FenrirMovementScript::StepToward(float x, float y) {
    Entity& self = GetEntity();
    const Vec3 p = self.Position();
    const float dx = x - p.x, dy = y - p.y;
    const float gap = std::sqrt(dx * dx + dy * dy);
    const float step = static_cast<float>(attackSpeed) * FixedDeltaTime();
    // A last step that would overshoot lands exactly on the point. With attackSpeed 5 and a 0.02 s
    // physics step, one call covers 0.1 units, so a gap of 0.08 is closed at once. The zero test
    // keeps the division below valid whatever the step is.
    if (gap <= step || gap == 0)
        self.SetPosition({x, y, 0});
    else
        self.SetPosition({p.x + dx / gap * step, p.y + dy / gap * step, 0});
}

// How far ahead of Fenrir's middle its bite box sits (its head), in world units.
float FenrirMovementScript::HeadReach() const {
    const auto* check = GetEntity().GetScriptInChildren<FenrirAttackCheck>();
    const Collider* bite = check ? SolidCollider(check->GetEntity()) : nullptr;
    // The offset is in unscaled units: an offset of 2 gives 2 * 0.55 = 1.1. Its sign is dropped
    // because AttackMove takes the side from the facing. Without a box the reach is 0 and the
    // lunge aims Fenrir's middle.
    return bite ? std::fabs(bite->offset.x) * kScale : 0;
}

// The position is moved directly; the body keeps the velocity of the last Move. The lunge
// aims its head, not its middle, at the player: a player who jumped over it and stands at its
// x would otherwise be trailed forever a head's length short of the bite.
void FenrirMovementScript::AttackMove() {
    const Entity* player = target.Get();
    if (!player) return;
    // Must come first: the scale read next tells on which side the head is.
    Flip();
    const float ahead = GetEntity().LocalScale().x > 0 ? -1.0f : 1.0f;  // the art looks left at +x
    // With the player at x 5 and a reach of 1.1, a Fenrir facing right heads for 3.9, which puts
    // its head at 5.
    const float x = player->Position().x - ahead * HeadReach();
    const float y = GetEntity().Position().y;
    StepToward(x, y);
    if (Distance(GetEntity().Position(), player->Position()) < kCloseIn && !attacked) {
        // This second step in the same physics step is what doubles the pace.
        StepToward(x, y);
        Jump();
    }
}

void FenrirMovementScript::Jump() {
    // Gives one leap per lunge, however many physics steps are spent inside kCloseIn.
    if (jumped) return;
    if (Body* body = rb.Get()) {
        const Vec2 up = GetEntity().Up();
        const float force = static_cast<float>(jumpAttackForce);
        body->AddImpulse({up.x * force, up.y * force});
    }
    SoundManager::PlaySound(GetWorld(), "fenrirAttack");
    jumped = true;
}

void FenrirMovementScript::Flip() {
    Entity& self = GetEntity();
    if (attacking) {
        if (const Entity* player = target.Get()) FaceTowards(self, player->Position().x, -kScale);
        return;
    }
    FaceDirection(self, movementDirection, -kScale);
}

void FenrirMovementScript::AfterAttack() {
    movementDirection = 1;
    currentSpeed = movementSpeed;
}

// Sets fixed values instead of toggling them, so repeated calls give the same result.
void FenrirMovementScript::AfterPlayerDead() {
    if (auto* sprite = GetEntity().GetComponent<Sprite>()) sprite->flipX = true;
    currentSpeed = 1;
    movementDirection = 1;
}

void FenrirMovementScript::Reflect(Reflector& r) {
    r.Field("rb", rb);
    r.Field("movementDirection", movementDirection);
    r.Field("movementSpeed", movementSpeed);
    r.Field("attackSpeed", attackSpeed);
    r.Field("currentSpeed", currentSpeed);
    r.Field("jumpAttackForce", jumpAttackForce);
    r.Field("attacking", attacking);
    r.Field("attacked", attacked);
    r.Field("jumped", jumped);
    r.Field("delay", delay);
    r.Field("target", target);
    r.Field("flipTime", flipTime);
    r.Field("flipTimeLeft", flipTimeLeft);
    r.Operation("AfterPlayerDead", [this] { AfterPlayerDead(); });
}

DRAUG_SCRIPT(FenrirMovementScript);

}  // namespace draug::game
