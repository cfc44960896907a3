// The Fallen God: its attack cycles, the choice between the blow and the lightning, the two
// kinds of bolt, and its stop when the player or the god dies. Played with the game's own
// FallenGod and FallenGodLightning templates in the small arena.
#include "Arena.h"
#include "anim/Animator.h"
#include "content/Content.h"
#include "enemies/fallengod/FallenGodControllerScript.h"
#include "enemies/fallengod/FallenGodLightningScript.h"
#include "player/PlayerController.h"
#include "presentation/ScreenShakeScript.h"

namespace draug::game::test {
namespace {

constexpr const char* kBolt = "FallenGodLightning(Clone)";
constexpr float kGodX = 9.0f;  // where the template stands

struct GodArena : Arena {
    ScreenShakeScript* shake = nullptr;
    Entity* god = nullptr;
    double born = 0;  // game time at which the god was made

    GodArena() { shake = w.FindEntity("Main Camera")->AddScript<ScreenShakeScript>(); }

    FallenGodControllerScript* Controller() const {
        return god->GetScript<FallenGodControllerScript>();
    }
    Animator* Anim() const { return god->GetComponent<Animator>(); }
    Entity* MakeGod() {
        god = Make("FallenGod", {kGodX, kGroundTop, 0});
        born = w.Time();
        return god;
    }
    // Runs until `seconds` after the god was made.
    void RunTo(double seconds) { Run(born + seconds - w.Time()); }
    // A bolt made the way the god makes it.
    Entity* Bolt(bool vertical, Vec3 at) {
        Entity* b = Make("FallenGodLightning", at);
        b->GetScript<FallenGodLightningScript>()->moveVertical = vertical;
        b->SetRotation({0, 0, vertical ? 0.0f : 90.0f});
        return b;
    }
    float ShakeLeft() const {
        return DumpScript(*shake)["fields"]["shakeTimeRemaining"].get<float>();
    }
    int Hits() const { return Played("godAttack"); }
    int Thunders() const { return Played("godThunder"); }
};

TEST(FallenGod, FirstAttackIsLightningAfterTwoSecondsThenABoltEveryFourAndAHalf) {
    GodArena a;
    a.MovePlayer(0);  // on the ground, far out of reach
    a.MakeGod();
    a.Run(1.96);
    EXPECT_EQ(a.Thunders(), 0);
    EXPECT_FALSE(a.Controller()->cooldown) << "the god wakes without a cooldown";
    a.Run(0.1);
    EXPECT_EQ(a.Thunders(), 1) << "the first attack at 2.0 s is lightning";
    EXPECT_TRUE(a.Anim()->IsInState("FallenGod_attack2_anim"));
    EXPECT_EQ(a.Count(kBolt), 0) << "half a second of wind-up";
    a.Run(0.5);
    EXPECT_EQ(a.Count(kBolt), 1) << "the bolt 2.5 s after the god";
    EXPECT_TRUE(a.Controller()->cooldown);
    a.Run(3.9);
    EXPECT_EQ(a.Thunders(), 1);
    a.Run(0.1);
    EXPECT_EQ(a.Thunders(), 2) << "4.0 s of cooldown after the bolt, then the next wind-up";
    EXPECT_EQ(a.Hits(), 0);
    EXPECT_EQ(a.Errors(), 0);
}

// The player's height when each bolt is summoned decides its kind; every bolt keeps the
// direction and the turn it was created with, whatever came before it.
TEST(FallenGod, PlayerHeightChoosesEachBoltAndEachFliesItsOwnWay) {
    struct Case {
        float playerY;
        bool falling;
    } cases[] = {{-2.0f, false}, {-2.0f, false}, {-1.99f, true},
                 {-2.0f, false}, {-1.99f, true}, {-1.99f, true}};
    GodArena a;
    a.MovePlayer(0, cases[0].playerY);
    a.MakeGod();
    a.Run(2.45);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerY);
        a.MovePlayer(-6, c.playerY);
        a.Run(0.1);  // the wind-up ends within this tenth: the bolt is made at this height
        std::vector<Entity*> bolts = a.All(kBolt);
        ASSERT_EQ(bolts.size(), 1u) << "each bolt ends before the next";
        Entity* b = bolts[0];
        EXPECT_EQ(b->GetScript<FallenGodLightningScript>()->moveVertical, c.falling);
        EXPECT_FLOAT_EQ(b->Rotation().z, c.falling ? 0.0f : 90.0f);
        EXPECT_TRUE(b->GetComponent<Animator>()->IsInState(c.falling ? "GodBolt_fall_anim"
                                                                     : "GodBolt_ground_anim"));
        const Vec3 start = b->Position();
        if (c.falling) {
            EXPECT_NEAR(start.x, -6, 1e-3) << "above the player";
            EXPECT_NEAR(start.y, 3.8f, 0.8f);
        } else {
            EXPECT_NEAR(start.x, kGodX + 1, 0.8f) << "beside the god";
            EXPECT_NEAR(start.y, -2.5f, 1e-3);
        }
        a.MovePlayer(-20, kGroundTop);  // out of the bolt's way
        a.Run(0.2);
        const Vec2 v = b->GetComponent<Body>()->Velocity();
        EXPECT_NEAR(v.x, c.falling ? 0 : -8, 1e-3);
        EXPECT_NEAR(v.y, c.falling ? -8 : 0, 1e-3);
        a.Run(4.2);  // to just before the next wind-up ends
        EXPECT_EQ(a.Count(kBolt), 0);
    }
    EXPECT_EQ(a.status->currentHealth, 100);
    EXPECT_EQ(a.Count("Explosion(Clone)"), 0) << "every burst has played and removed itself";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(FallenGod, PlayerInReachAtCreationIsStruckAtOnceAndTwoCyclesRun) {
    GodArena a;
    a.MovePlayer(kGodX - 2);
    a.levelManager->damageEffetBool =
        true;  // a hit-stop pending: the god's shake does not wait for it
    a.MakeGod();
    a.Frames(2);
    EXPECT_EQ(a.Hits(), 1) << "struck at once, before any lightning";
    EXPECT_TRUE(a.Anim()->IsInState("FallenGod_attack1_anim"));
    EXPECT_TRUE(a.Controller()->inHitAttackZone);
    EXPECT_TRUE(a.Controller()->cooldown);
    a.RunTo(0.58);
    EXPECT_LE(a.ShakeLeft(), 0);
    a.RunTo(0.66);
    EXPECT_GT(a.ShakeLeft(), 0.2f) << "the blow's shake 0.6 s into the hit";
    EXPECT_LE(a.ShakeLeft(), 0.3f);
    a.RunTo(1.0);
    EXPECT_EQ(a.status->currentHealth, 92) << "the hammer's frames hurt once";

    // The waking sequence runs on beside the blow's cooldown: lightning at 2.0 s all the same.
    a.RunTo(2.1);
    EXPECT_EQ(a.Thunders(), 1);
    EXPECT_EQ(a.Hits(), 1);
    a.RunTo(2.9);
    EXPECT_EQ(a.status->currentHealth, 84) << "the ground bolt runs into the player";
    // Both chains end their cooldowns with the player in reach: blows at 5.0 and 6.5 s.
    a.RunTo(4.95);
    EXPECT_EQ(a.Hits(), 1);
    a.RunTo(5.1);
    EXPECT_EQ(a.Hits(), 2);
    a.RunTo(6.6);
    EXPECT_EQ(a.Hits(), 3);
    EXPECT_EQ(a.Thunders(), 1);
    EXPECT_EQ(a.Errors(), 0);
}

// The god faces -x, where the player's ground is; its reach also covers the strip behind it
// up to the arena's right wall (x 12), so that no one strikes it from a safe place.
TEST(FallenGod, ItsReachLiesToItsLeftAndBehindItUpToTheWall) {
    const struct {
        float dx;  // the player's x from the god's
        bool struck;
    } cases[] = {{-3.2f, true}, {-3.9f, false}, {0, true}, {2.2f, true}};  // the player is 0.8 wide
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        GodArena a;
        a.MovePlayer(kGodX + c.dx);
        a.MakeGod();
        a.Frames(3);
        EXPECT_EQ(a.Hits(), c.struck ? 1 : 0);
    }
}

TEST(FallenGod, LeavingReachDuringTheBlowsCooldownBringsLightningAtItsEnd) {
    GodArena a;
    a.MovePlayer(kGodX - 2);
    a.MakeGod();
    a.Run(0.3);
    ASSERT_EQ(a.Hits(), 1);
    a.MovePlayer(-20);
    a.Run(1.0);
    EXPECT_FALSE(a.Controller()->inHitAttackZone);
    a.Run(3.8);  // 5.1 s: both the waking lightning (2.0 s) and the cooldown's end (5.0 s) came
    EXPECT_EQ(a.Thunders(), 2);
    EXPECT_EQ(a.Hits(), 1);
}

// A grounded, walking-capable player: the next step's walking speed must not cancel the throw.
TEST(FallenGod, TheBlowThrowsAGroundedPlayerBack) {
    GodArena a;
    auto* controller = a.player->AddScript<PlayerController>();
    controller->moveSpeed = 5;
    controller->groundCheck = a.w.CreateEntity("GroundCheck", a.player);
    controller->grounCheckRadius = 0.15f;
    controller->whatIsGround = LayerMask::Of({6});
    a.player->GetComponent<Body>()->SetGravityScale(3);
    a.MovePlayer(kGodX - 2);
    a.MakeGod();
    a.Run(0.6);
    ASSERT_TRUE(controller->isGrounded);
    const float x = a.player->Position().x;
    a.Run(0.5);
    EXPECT_EQ(a.status->currentHealth, 92);
    EXPECT_LT(a.player->Position().x, x - 0.8f) << "thrown toward -x, away from the god";
    const float after = a.player->Position().x;
    a.Run(0.5);
    EXPECT_NEAR(a.player->Position().x, after, 0.05f) << "and stands again once the throw is over";
}

TEST(FallenGod, StopsWhenThePlayerDiesWhileItsBoltsFlyOn) {
    GodArena a;
    a.MovePlayer(0);
    a.MakeGod();
    a.Run(2.6);
    std::vector<Entity*> bolts = a.All(kBolt);
    ASSERT_EQ(bolts.size(), 1u);
    Ref<Entity> bolt = bolts[0];
    a.status->TakeDamage(1000);
    a.Frames(2);
    EXPECT_EQ(a.Controller(), nullptr) << "the controller removed itself";
    EXPECT_TRUE(a.Anim()->IsInState("FallenGod_idle_anim"));
    const float x = bolt->Position().x;
    a.Run(0.5);
    ASSERT_TRUE(bolt);
    EXPECT_NEAR(bolt->Position().x, x - 4, 0.2f) << "the bolt flies on";
    a.Run(3.0);
    EXPECT_FALSE(bolt) << "and bursts past the left line";
    a.Run(5.0);
    EXPECT_EQ(a.Thunders(), 1);
    EXPECT_EQ(a.Count(kBolt), 0) << "no more attacks";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(FallenGod, DeathPlaysItsSoundAndFallOnceAndEndsTheAttacks) {
    GodArena a;
    a.MovePlayer(0);
    a.MakeGod();
    a.Run(1.0);
    a.Kill(a.god);
    a.Frame();
    EXPECT_EQ(a.Played("godDeath"), 1);
    EXPECT_TRUE(a.Anim()->IsInState("FallenGod_death_anim"));
    EXPECT_EQ(a.Controller(), nullptr);
    Ref<Entity> god = a.god;
    a.Run(2.5);
    EXPECT_EQ(a.Played("godDeath"), 1);
    EXPECT_TRUE(god->GetComponent<Animator>()->IsInState("FallenGod_death_anim"));
    EXPECT_EQ(a.Thunders(), 0) << "the dead god's first lightning never comes";
    a.Run(1.0);
    EXPECT_FALSE(god) << "removed destroyTime after its death";
    EXPECT_EQ(a.Errors(), 0);
}

// A bolt on its own: where it ends and whether it hurts. The player stands at x 0 on the
// ground; a solid wall stands at x -12 like the arena's.
TEST(FallenGodLightning, EndsOnThePlayerWithDamageOrPastALineWithout) {
    struct Case {
        const char* what;
        bool vertical;
        Vec3 at;
        double within;  // seconds
        int health;     // the player's after the bolt
        Vec2 burst;     // where the explosion is left
        float tolerance;
    } cases[] = {
        {"a falling bolt that misses bursts below y -3",
         true,
         {4, 3.8f, 0},
         1.0,
         100,
         {4, -3.0f},
         0.2f},
        {"a ground bolt right of the player runs into it (its turned zone reaches 1.25 ahead)",
         false,
         {6, -2.5f, 0},
         1.0,
         92,
         {1.4f, -2.5f},
         0.4f},
        {"a ground bolt left of the player runs away and bursts at x -13",
         false,
         {-5, -2.5f, 0},
         1.2,
         100,
         {-13, -2.5f},
         0.2f},
        {"a bolt made left of x -13 bursts at once where it is",
         false,
         {-13.5f, -2.5f, 0},
         0.03,
         100,
         {-13.5f, -2.5f},
         0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GodArena a;
        Entity* wall = a.w.CreateEntity("WallLeft");
        wall->SetLocalPosition({-12, kGroundTop, 0});
        wall->AddComponent<Collider>()->size = {1.2f, 12};
        a.MovePlayer(0);
        Ref<Entity> bolt = a.Bolt(c.vertical, c.at);
        a.Frame();
        a.Run(c.within);
        EXPECT_FALSE(bolt);
        EXPECT_EQ(a.status->currentHealth, c.health);
        std::vector<Entity*> bursts = a.All("Explosion(Clone)");
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(bursts[0]->Position().x, c.burst.x, c.tolerance);
        EXPECT_NEAR(bursts[0]->Position().y, c.burst.y, c.tolerance);
        EXPECT_EQ(a.Errors(), 0);
    }
}

}  // namespace
}  // namespace draug::game::test
