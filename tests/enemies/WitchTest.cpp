// The witch: her patrol with its turn pauses, the bolt she throws each cooldown, the walls, and
// what stops at her death and at the player's; her homing bolt and her spawn portal.
#include "Arena.h"
#include "anim/Animator.h"
#include "enemies/witch/WitchControllerScript.h"
#include "enemies/witch/WitchLightningBoltScript.h"
#include "enemies/witch/WitchSpawnPortalScript.h"

namespace draug::game::test {
namespace {

constexpr const char* kBolt = "WitchLightningBolt(Clone)";
constexpr const char* kBurst = "WitchBoltExplosion(Clone)";

WitchControllerScript* ControllerOf(Entity* w) { return w->GetScript<WitchControllerScript>(); }
int Throws(const Arena& a) { return a.Played("witchAttack1") + a.Played("witchAttack2"); }
float Vx(Entity* e) { return e->GetComponent<Body>()->Velocity().x; }
int Sign(float v) { return (v > 0.05f) - (v < -0.05f); }

TEST(Witch, PatrolsFourSecondsPausesTwoThenWalksTheOtherWay) {
    Arena a;
    Entity* witch = a.Witch(0);
    a.Frame();
    auto* c = ControllerOf(witch);
    ASSERT_NE(c, nullptr);
    Animator* anim = witch->GetComponent<Animator>();
    // With the defaults: walk +x until 4 s, pause (reversed, still facing +x) until 6 s, walk
    // -x until 10 s, pause until 12 s, walk +x.
    struct Sample {
        double at;
        bool pausing;
        int direction, facing, moving;
    } samples[] = {
        {2.0, false, 1, 1, 1}, {4.7, true, -1, 1, 0}, {5.8, true, -1, 1, 0}, {6.3, false, -1, -1, -1},
        {9.8, false, -1, -1, -1}, {10.7, true, 1, -1, 0}, {12.3, false, 1, 1, 1},
    };
    const double start = a.w.Time();
    for (const Sample& s : samples) {
        a.Run(start + s.at - a.w.Time());
        SCOPED_TRACE(testing::Message() << "at " << s.at);
        EXPECT_EQ(c->flipIdle, s.pausing);
        EXPECT_EQ(anim->GetBool("Turning"), s.pausing);
        EXPECT_EQ(anim->GetBool("Walking"), !s.pausing);
        EXPECT_EQ(c->MovementDirection(), s.direction);
        EXPECT_EQ(witch->LocalScale().x, static_cast<float>(s.facing));
        // A pause brakes her by the body's damping alone; 0.7 s in, she has all but stopped.
        EXPECT_EQ(Sign(Vx(witch)), s.moving) << "vx " << Vx(witch);
    }
    EXPECT_EQ(Throws(a), 0);
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Witch, AttacksAtOnceThenOnceEveryCooldownFacingThePlayer) {
    Arena a;
    a.MovePlayer(3);  // inside her range when she is created
    Entity* witch = a.Witch(0);
    a.Frames(2);
    auto* c = ControllerOf(witch);
    EXPECT_TRUE(c->inAttackRange);
    EXPECT_TRUE(c->attacking) << "no wait for a direction change";
    EXPECT_EQ(Throws(a), 1);
    EXPECT_EQ(a.Count(kBolt), 0) << "the cast shows before the bolt leaves her hand";
    EXPECT_TRUE(witch->GetComponent<Animator>()->GetBool("Cooldown"));
    a.Run(0.4);
    EXPECT_EQ(a.Count(kBolt), 1) << "0.4 s into the cast";
    a.Run(1.0);
    EXPECT_EQ(a.status->currentHealth, 96) << "the bolt flew 3 units and hit";
    EXPECT_EQ(a.Count(kBolt), 0);

    a.Run(0.96);
    EXPECT_EQ(Throws(a), 1) << "still cooling down at 2.4 s";
    a.Run(0.2);
    EXPECT_EQ(Throws(a), 2) << "the player stayed: the next bolt at 2.5 s";
    EXPECT_EQ(witch->LocalScale().x, 1);
    const float standsAt = witch->Position().x;

    // The player steps behind her (inside the zone all along): the next bolt is thrown facing
    // -x. Her first direction change fired during this attack and only turned her to the player.
    a.MovePlayer(-3);
    a.Run(2.5);
    EXPECT_EQ(Throws(a), 3);
    EXPECT_EQ(witch->LocalScale().x, -1);
    EXPECT_EQ(c->MovementDirection(), -1);
    EXPECT_FALSE(c->flipIdle) << "a direction change during an attack makes no turn pause";
    EXPECT_NEAR(witch->Position().x, standsAt, 0.01f) << "she stands while she attacks";
    a.Run(1.4);
    EXPECT_EQ(a.status->currentHealth, 88) << "each of the three bolts hit once";

    // The player leaves during the cooldown: at its end she walks on toward where the player
    // was, and turns flipTime later.
    a.MovePlayer(-20);
    a.Run(1.2);
    EXPECT_FALSE(c->attacking);
    EXPECT_EQ(Throws(a), 3);
    EXPECT_EQ(Sign(Vx(witch)), -1);
    a.Run(3.7);
    EXPECT_FALSE(c->flipIdle);
    a.Run(0.2);
    EXPECT_TRUE(c->flipIdle);
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Witch, AWallTurnsHerAwayAndIsIgnoredUntilHerNextDirectionChange) {
    Arena a;
    Entity* witch = a.Witch(0);
    a.Run(1.0);
    auto* c = ControllerOf(witch);
    ASSERT_EQ(c->MovementDirection(), 1);
    Entity* wall = a.WallZone(witch->Position().x + 0.9f, 1.0f);  // over her wall check
    wall->SetActive(true);
    a.Frames(2);
    EXPECT_TRUE(c->wallTouch);
    EXPECT_TRUE(c->flipIdle);
    EXPECT_EQ(c->MovementDirection(), -1) << "reversed at once";
    EXPECT_EQ(witch->LocalScale().x, 1) << "she faces the wall during the pause";

    // Her wall check enters anew while she is still ignoring walls: nothing changes.
    a.Run(0.5);
    wall->SetActive(false);
    a.Frame();
    wall->SetActive(true);
    a.Frames(2);
    EXPECT_EQ(c->MovementDirection(), -1);

    a.Run(1.5);  // the pause is over 2 s after the touch
    EXPECT_FALSE(c->flipIdle);
    EXPECT_EQ(witch->LocalScale().x, -1);
    EXPECT_EQ(Sign(Vx(witch)), -1) << "walking away from the wall";
    EXPECT_TRUE(c->wallTouch);

    a.Run(4.1);  // 6 s after the touch her next direction change clears the ignore window
    EXPECT_FALSE(c->wallTouch);
    EXPECT_TRUE(c->flipIdle) << "and she turns once more";
    EXPECT_EQ(c->MovementDirection(), 1);
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Witch, DeathInATurnPauseOrACooldownThrowsNoFurtherBolt) {
    struct Case {
        const char* when;
        float playerX;  // where the player stands while she lives
        double killAt;
    } cases[] = {{"turn pause", -20, 4.5}, {"cooldown", 3, 0.5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.when);
        Arena a;
        a.MovePlayer(k.playerX);
        Entity* witch = a.Witch(0);
        a.Frame();
        a.Run(k.killAt);
        const int thrown = Throws(a);
        a.Kill(witch);
        a.Frame();
        EXPECT_EQ(ControllerOf(witch), nullptr) << "the controller removed itself";
        a.Frame();
        EXPECT_TRUE(witch->GetComponent<Animator>()->IsInState("Witch_death_anim"));
        a.MovePlayer(2);  // into where her zone was
        a.Run(1.5);
        EXPECT_EQ(Throws(a), thrown);
        a.Run(4);
        EXPECT_EQ(Throws(a), thrown);
        EXPECT_EQ(a.Count("EnemyWitch(Clone)"), 0) << "removed destroyTime after her death";
        // A bolt thrown before her death flies on and hits.
        EXPECT_EQ(a.status->currentHealth, 100 - 4 * thrown);
        EXPECT_EQ(a.Errors(), 0) << (a.log.Lines().empty() ? "" : a.log.Lines().back().text);
    }
}

TEST(Witch, StandsIdleForGoodOnceThePlayerIsDead) {
    Arena a;
    a.MovePlayer(3);
    Entity* witch = a.Witch(0);
    a.Frames(2);
    ASSERT_EQ(Throws(a), 1);
    a.status->TakeDamage(1000);
    ASSERT_TRUE(a.status->isDead);
    a.Run(6);
    auto* c = ControllerOf(witch);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Throws(a), 1) << "no bolt after the player's death";
    EXPECT_FALSE(c->inAttackRange);
    EXPECT_EQ(c->CurrentSpeed(), 0);
    EXPECT_NEAR(Vx(witch), 0, 0.01f);
    EXPECT_TRUE(witch->GetComponent<Animator>()->IsInState("Witch_idle_anim"));

    a.Kill(witch);
    a.Run(1);
    EXPECT_NE(ControllerOf(witch), nullptr) << "her own death is no longer looked at";
    EXPECT_FALSE(witch->GetComponent<Animator>()->IsInState("Witch_death_anim"));
    EXPECT_EQ(a.Errors(), 0);
}

// A bolt from the game's template at x on the ground line, with its own damage (or none).
Entity* Bolt(Arena& a, float x, int ownDamage) {
    Entity* bolt = a.Make("WitchLightningBolt", {x, kGroundTop, 0});
    auto* damage = bolt->GetScript<EnemyAttackDamage>();
    if (ownDamage > 0) damage->damageAmount = ownDamage;
    else bolt->RemoveScript(damage);
    return bolt;
}

TEST(WitchBolt, HomesAtConstantSpeedThroughWallsAndEnemiesAndHurtsByItsOwnDamage) {
    struct Case {
        const char* what;
        bool draugInScene;
        int ownDamage;
        int lost;
    } cases[] = {
        {"its own damage, though a draug's comes first in the scene", true, 7, 7},
        {"none of its own: the scene's first", true, 0, 7},
        {"none anywhere: a harmless burst", false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Arena a;
        a.MovePlayer(8);
        if (k.draugInScene) a.Draug(2);  // in the bolt's path
        a.WallZone(5, 1)->SetActive(true);
        Entity* bolt = Bolt(a, 0, k.ownDamage);
        const double start = a.w.Time();
        a.Frame();
        a.Run(0.5);
        EXPECT_NEAR(bolt->Position().x, 3.5 * (a.w.Time() - start), 1e-3) << "3.5 units a second";
        EXPECT_NEAR(bolt->Position().y, a.player->Position().y, 0.02f) << "level with the player";

        a.MovePlayer(8, kGroundTop + 2);  // the player jumps: the bolt rises toward it
        a.Frames(5);
        EXPECT_GT(bolt->Position().y, kGroundTop + 0.05f);
        EXPECT_EQ(bolt->Position().z, 0);
        for (int i = 0; i < 150 && a.Count(kBolt) > 0; ++i) a.Frame();
        EXPECT_LT(a.w.Time() - start, 3) << "it reached the player before its flight time ran out";
        EXPECT_EQ(a.Count(kBolt), 0);
        EXPECT_EQ(a.Count(kBurst), 1);
        EXPECT_EQ(a.status->currentHealth, 100 - k.lost);
        EXPECT_EQ(a.Errors(), 0) << (a.log.Lines().empty() ? "" : a.log.Lines().back().text);
        bool warned = false;
        for (auto& l : a.log.Lines()) warned |= l.level == LogLevel::Warning && l.text.find("no EnemyAttackDamage") != std::string::npos;
        EXPECT_EQ(warned, k.lost == 0);
    }
}

TEST(WitchBolt, EndsWithoutDamageWhenCutOnTheGroundOrOutrun) {
    struct Case {
        const char* how;
        int bursts;  // an outrun bolt shows two at one spot
    } cases[] = {{"cut by the swing", 1}, {"on the ground", 1}, {"outrun until its flight time", 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        const std::string how = k.how;
        Arena a;
        a.MovePlayer(6);
        Entity* bolt = Bolt(a, 0, 10);
        if (how == "on the ground") {
            Entity* mound = a.w.CreateEntity("Mound");  // a step of ground in the bolt's way
            mound->SetTag("Ground");
            mound->SetLayer(6);
            mound->SetLocalPosition({3, kGroundTop, 0});
            mound->AddComponent<Collider>()->size = {0.5f, 3};
        }
        a.Frame();
        Vec3 last{};
        for (int i = 0; i < 250 && a.Count(kBolt) > 0; ++i) {
            last = bolt->Position();
            if (how == "outrun until its flight time") a.MovePlayer(a.player->Position().x + 0.1f);  // 5 units a second
            if (how == "cut by the swing" && a.w.Time() > 0.5) InvokeOperation(*bolt->GetScriptByName("WitchLightningBoltScript"), "DestroyBolt");
            a.Frame();
        }
        EXPECT_EQ(a.Count(kBolt), 0);
        EXPECT_EQ(a.status->currentHealth, 100);
        const auto bursts = a.All(kBurst);
        ASSERT_EQ(static_cast<int>(bursts.size()), k.bursts);
        for (Entity* b : bursts) {
            EXPECT_NEAR(b->Position().x, last.x, 0.15f) << "where the bolt ended";
            EXPECT_NEAR(b->Position().y, last.y, 0.15f);
        }
        if (how == "outrun until its flight time") { EXPECT_NEAR(last.x, 3.5f * 3, 0.2f) << "3 s of flight"; }
        if (how == "on the ground") { EXPECT_LT(last.x, 3) << "stopped by the mound"; }
        a.Run(1);
        EXPECT_EQ(a.Count(kBurst), 0) << "the bursts removed themselves";
        EXPECT_EQ(a.Errors(), 0);
    }
}

TEST(WitchPortal, GrowsReleasesTheWitchAtItsCentreShrinksAndGoes) {
    Arena a;
    Entity* portal = a.Make("WitchSpawnPortal", {3, -3.0f, 0.5f});
    const double start = a.w.Time();
    a.Frame();
    double grown = -1;
    Vec3 scaleAtRelease{};
    for (int i = 0; i < 100 && grown < 0; ++i) {
        a.Frame();
        if (a.Count("EnemyWitch(Clone)") == 1) {
            grown = a.w.Time() - start;
            scaleAtRelease = portal->LocalScale();
        }
    }
    EXPECT_NEAR(grown, 3.0 / 7 + 0.02, 0.05) << "x grows 7 a second up to 3";
    EXPECT_GE(scaleAtRelease.x + 7 * kFrame, 3) << "released once x reached 3; the first shrink step followed at once";
    EXPECT_NEAR(scaleAtRelease.y, 9 * scaleAtRelease.x / 7, 0.01f);
    EXPECT_EQ(scaleAtRelease.z, 1) << "z does not change";
    Entity* witch = a.All("EnemyWitch(Clone)").front();
    EXPECT_EQ(witch->Position(), (Vec3{3, -3.0f, 0.5f})) << "at the portal's exact centre";

    a.Run(0.35);
    EXPECT_EQ(a.Count("WitchSpawnPortal(Clone)"), 1);
    EXPECT_LT(portal->LocalScale().x, 1);
    a.Run(0.15);
    EXPECT_EQ(a.Count("WitchSpawnPortal(Clone)"), 0) << "shrunk to nothing and gone";
    EXPECT_EQ(a.Count("EnemyWitch(Clone)"), 1);

    // A portal whose template is already open releases its witch on its first step.
    Entity* open = a.Make("WitchSpawnPortal", {-3, -3.0f, 0});
    open->SetLocalScale({3.5f, 3.5f, 1});
    a.Frame();
    EXPECT_EQ(a.Count("EnemyWitch(Clone)"), 2);
    EXPECT_LT(open->LocalScale().x, 3.5f) << "and shrinks at once";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(WitchPortal, PortalsAndBoltsStandStillWhilePaused) {
    Arena a;
    a.MovePlayer(-20);  // out of the bolt's reach in its flight time, out of her range
    Entity* portal = a.Make("WitchSpawnPortal", {3, -3.0f, 0});
    Entity* bolt = Bolt(a, 0, 10);
    a.Frames(10);
    const Vec3 scale = portal->LocalScale();
    const Vec3 at = bolt->Position();
    ASSERT_GT(scale.x, 0);
    ASSERT_LT(scale.x, 3);

    a.w.SetTimeScale(0);
    a.Frames(200);  // four seconds of frames: longer than the bolt's flight time
    EXPECT_EQ(portal->LocalScale(), scale);
    EXPECT_EQ(bolt->Position(), at);
    EXPECT_EQ(a.Count("EnemyWitch(Clone)"), 0);
    EXPECT_EQ(a.Count(kBolt), 1);

    a.w.SetTimeScale(1);
    a.Run(0.5);
    EXPECT_EQ(a.Count("EnemyWitch(Clone)"), 1) << "the portal grew on";
    EXPECT_LT(bolt->Position().x, at.x) << "the bolt flies on";
    a.Run(2.1);
    EXPECT_EQ(a.Count(kBolt), 1) << "2.8 s of game time in flight";
    a.Run(0.3);
    EXPECT_EQ(a.Count(kBolt), 0) << "its flight time ran out 3 s of game time after it began";
}

}  // namespace
}  // namespace draug::game::test
