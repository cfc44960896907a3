/*
 * Flies a crow by splitting the work between two callbacks: OnFrame reads height, player and
 * health and raises flags, and OnPhysicsStep turns those flags into a velocity. SpawnmoveBool
 * picks the descent first, then deathAnim picks between level flight and the fall. Two timed
 * sequences run beside this, one holding attaking through a bomb drop and one holding wallTouch
 * after a turn. Contact with the ground ends the control by removing the script.
 */
#include "enemies/crow/CrowControllerScript.h"

#include <cstdio>

#include "anim/Animator.h"
#include "content/Content.h"
#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "enemies/common/EnemyHealth.h"
#include "log/Log.h"
#include "physics/Physics.h"
#include "presentation/SoundManager.h"

namespace draug::game {

namespace {
constexpr float kDeathSpeed = 0.5f;
constexpr float kDeathFallSpeed = 2.0f;
constexpr float kDeathGravityScale = 2.0f;
constexpr float kReleaseDelay = 0.2f;  // from the dive's start to the bomb
constexpr float kAttackRest = 1.0f;    // from the bomb to the next possible dive
constexpr float kWallIgnoreTime = 1.0f;
}  // namespace

void CrowControllerScript::OnBegin() {
    SpawnmoveBool = true;
    animator = GetEntity().GetComponent<Animator>();
    movementDirection = 1;
    rb = GetEntity().GetComponent<Body>();
    target = GetWorld().FindEntity("Player");
}

void CrowControllerScript::OnFrame() {
    const Vec3 own = GetEntity().Position();
    if (own.y < kLevelHeight && SpawnmoveBool) {
        SpawnmoveBool = false;
        LogHeight("crow levelled off at height ");
    }
    // Without a player there is nothing to bomb; the crow still flies and dies.
    if (Entity* player = target.Get()) {
        // With the player at x = 3 the window runs from 2 to 4. SpawnmoveBool is not tested, so a
        // crow still descending can attack too.
        const float px = player->Position().x;
        if (own.x >= px - kDropReach && own.x <= px + kDropReach && !attaking && !deathAnim) DropAttack();
    }
    // deathAnim limits this to one frame; from then on it also blocks new attacks and makes Move
    // choose DeathMove.
    if (Ref<EnemyHealth>(GetEntity().GetScript<EnemyHealth>())->dead && !deathAnim) {
        animator->Play("Crow_death_anim");
        moveSpeed = kDeathSpeed;
        deathAnim = true;
        // DeathMove rewrites the velocity in each physics step, so the stronger gravity can only
        // build up speed after the script is removed.
        rb->SetGravityScale(kDeathGravityScale);
    }
}

void CrowControllerScript::OnPhysicsStep() {
    if (SpawnmoveBool) SpawntMove();
    else Move();
}

void CrowControllerScript::LogHeight(const char* what) const {
    char height[32];
    std::snprintf(height, sizeof height, "%.3f", GetEntity().Position().y);
    Log::Info(what + std::string(height));
}

void CrowControllerScript::SpawntMove() {
    // The descent is written when it starts and when it ends, not at every step of it.
    if (!entryLogged) {
        entryLogged = true;
        LogHeight("crow entering at height ");
    }
    // Equal speeds on both axes give the 45-degree path: at moveSpeed 2 heading right, the
    // velocity is (2, -2).
    rb->SetVelocity({moveSpeed * static_cast<float>(movementDirection), -moveSpeed});
}

void CrowControllerScript::Move() {
    if (deathAnim) DeathMove();
    else rb->SetVelocity({moveSpeed * static_cast<float>(movementDirection), 0});
}

void CrowControllerScript::DeathMove() {
    rb->SetVelocity({moveSpeed * static_cast<float>(movementDirection), -kDeathFallSpeed});
}

void CrowControllerScript::DropAttack() {
    if (attaking) return;
    attaking = true;
    animator->Play("Crow_diveattack_anim");
    Start(DropAttackCo());
}

Sequence CrowControllerScript::DropAttackCo() {
    attaking = true;
    co_await Wait(kReleaseDelay);
    SoundManager::PlaySound(GetWorld(), "draugAttack");
    World& world = GetWorld();
    // The drop point is read after the wait, so the bomb appears where the crow has flown to, not
    // where the dive began.
    if (Entity* bomb = world.Content()->Instantiate(world, dropPrefab)) bomb->SetPosition(dropPoint->Position());
    co_await Wait(kAttackRest);
    attaking = false;
}

void CrowControllerScript::OnContact(const ContactEvent& other) {
    if (other.tag == "Wall" && !wallTouch) {
        Start(WallTouch());
        movementDirection = -movementDirection;
        // The x scale is the negated direction: a crow flying right (+1) that meets a wall now
        // heads left (-1) and gets x scale 1.
        GetEntity().SetLocalScale({static_cast<float>(-movementDirection), 1, 1});
    }
    Entity* hit = other.entity.Get();
    if (hit && hit->Layer() == kLayerGround) {
        // It lies where it came down: the arena's ground has no friction to stop it sliding.
        rb->SetVelocity({0, rb->Velocity().y});
        animator->Play("Crow_groundhit_anim");
        GetEntity().RemoveScript(this);
    }
}

Sequence CrowControllerScript::WallTouch() {
    wallTouch = true;
    co_await Wait(kWallIgnoreTime);
    wallTouch = false;
}

void CrowControllerScript::Reflect(Reflector& r) {
    r.Field("moveSpeed", moveSpeed);
    r.Field("movementDirection", movementDirection);
    r.Field("target", target);
    r.Field("animator", animator);
    r.Field("dropPrefab", dropPrefab);
    r.Field("dropPoint", dropPoint);
    r.Field("attaking", attaking);
    r.Field("wallTouch", wallTouch);
    r.Field("deathAnim", deathAnim);
    r.Field("SpawnmoveBool", SpawnmoveBool);
    r.Field("rb", rb);
    r.Operation("DropAttack", [this] { DropAttack(); });
}

DRAUG_SCRIPT(CrowControllerScript);

}  // namespace draug::game
