// Fenrir: the patrol by flipTime, the lunge with its one jump and its pace, the bite by the
// player's name, the recovery (no patrol turn in it) and its delay, and the ends at its death
// or the player's.
#include "Arena.h"
#include "enemies/fenrir/FenrirAttackCheck.h"
#include "enemies/fenrir/FenrirMovementScript.h"
#include "render/Sprite.h"

namespace draug::game::test {
namespace {

struct Wolf {
    Entity* e = nullptr;
    FenrirMovementScript* script = nullptr;
    Wolf(Arena& a, float x) {
        e = a.Make("Fenrir", {x, kGroundTop, 0});
        script = e->GetScript<FenrirMovementScript>();
    }
    float Vx() const { return e->GetComponent<Body>()->Velocity().x; }
    float Vy() const { return e->GetComponent<Body>()->Velocity().y; }
};

TEST(Fenrir, FirstFrameTurnsItThenItTurnsEveryFlipTime) {
    Arena a;
    Wolf f(a, 0);
    a.Frame();
    EXPECT_EQ(f.script->MovementDirection(), -1) << "the default +1 turned in the first frame";
    EXPECT_EQ(f.e->LocalScale().x, 0.55f) << "facing left";
    a.Frames(3);
    EXPECT_NEAR(f.Vx(), -3, 0.3f);
    a.Run(1.8);
    EXPECT_EQ(f.script->MovementDirection(), -1);
    a.Run(0.3);  // 2 s after the first turn
    EXPECT_EQ(f.script->MovementDirection(), 1);
    EXPECT_EQ(f.e->LocalScale().x, -0.55f);
    a.Run(2);
    EXPECT_EQ(f.script->MovementDirection(), -1);
}

// The player stands still in the zone: Fenrir slides in, doubles its pace inside 3 units and
// jumps once, bites on touching the player and runs off in +x for 0.6 s, then lunges again.
TEST(Fenrir, LungeJumpsOnceBitesAndRecoversThenLungesAgain) {
    Arena a;
    Wolf f(a, 0);
    a.Frames(2);
    a.MovePlayer(-5);
    int jumps = 0;
    bool airborne = false;
    double bitAt = -1;
    float closest = 100;
    for (int i = 0; i < 150 && bitAt < 0; ++i) {
        a.Frame();
        const bool up = f.Vy() > 0.5f;
        if (up && !airborne) ++jumps;
        airborne = up;
        closest = std::min(closest, std::fabs(f.e->Position().x - a.player->Position().x));
        if (f.script->attacked) bitAt = a.w.Time();
    }
    EXPECT_TRUE(f.script->Jumped());
    EXPECT_EQ(jumps, 1) << "one jump per lunge";
    EXPECT_EQ(a.Played("fenrirAttack"), 1) << "its snarl with the jump";
    ASSERT_GT(bitAt, 0) << "closest " << closest;
    EXPECT_EQ(a.status->currentHealth, 88) << "one bite, its damage once";
    EXPECT_EQ(f.e->LocalScale().x, 0.55f) << "facing the player on its left";
    EXPECT_FALSE(f.script->attacking);
    a.Frames(3);
    EXPECT_EQ(f.script->MovementDirection(), 1);
    EXPECT_GT(f.Vx(), 2.0f) << "the recovery runs in +x";
    EXPECT_EQ(f.e->LocalScale().x, 0.55f) << "without turning its art";
    a.Run(0.6);
    EXPECT_TRUE(f.script->attacking) << "lunging again";
    EXPECT_FALSE(f.script->Jumped()) << "with a fresh jump";
    EXPECT_FLOAT_EQ(f.script->Delay(), 0.6f);
    EXPECT_EQ(a.Errors(), 0);
}

// The lunge's jump reads as a leap, and a player who jumps over the lunge and lands at Fenrir's
// own x (or just past it) is bitten again: the head, not the middle, goes for the player.
TEST(Fenrir, LeapsHighAndBitesAPlayerWhoJumpedOverIt) {
    {
        Arena a;
        Wolf f(a, 0);
        a.Frames(2);
        a.MovePlayer(-5);
        const float ground = f.e->Position().y;
        float highest = 0;
        for (int i = 0; i < 150 && !f.script->attacked; ++i) {
            a.Frame();
            highest = std::max(highest, f.e->Position().y - ground);
        }
        EXPECT_GT(highest, 0.6f) << "a leap, not a hop";
        EXPECT_LT(highest, 2.5f) << "not over the player's head";
    }
    for (float landed : {0.0f, 0.1f, -0.1f}) {
        SCOPED_TRACE(landed);
        Arena a;
        Wolf f(a, 0);
        a.Frames(2);
        a.MovePlayer(-5);
        for (int i = 0; i < 150 && !f.script->Jumped(); ++i) a.Frame();
        ASSERT_EQ(a.status->currentHealth, 100);
        // Over it as it leaps: the player lands at its x, behind its head.
        a.MovePlayer(f.e->Position().x + landed);
        a.Run(3);
        EXPECT_LT(a.status->currentHealth, 100) << "bitten within 3 s";
    }
}

// Leaving the zone during the recovery ends it at once, and what was counted off `delay` is not
// given back: the next recovery is shorter.
TEST(Fenrir, RecoveryCutShortKeepsWhatWasCountedOffTheDelay) {
    Arena a;
    Wolf f(a, 0);
    a.Frames(2);
    a.MovePlayer(-5);
    for (int i = 0; i < 150 && !f.script->attacked; ++i) a.Frame();
    ASSERT_TRUE(f.script->attacked);
    a.Run(0.2);
    const float left = f.script->Delay();
    EXPECT_NEAR(left, 0.4f, 0.03f);
    a.MovePlayer(-30);  // out of the zone
    a.Frames(2);
    EXPECT_FALSE(f.script->attacked);
    EXPECT_FALSE(f.script->attacking);
    EXPECT_FLOAT_EQ(f.script->Delay(), left) << "not restored early";
    // Patrolling again: the timer had kept counting during the recovery.
    a.Run(2.1);
    EXPECT_FLOAT_EQ(f.script->Delay(), left);
}

// The zone reacts to the tag, the bite to the name: a tagged stand-in with another name draws
// the lunge but is never bitten.
TEST(Fenrir, BitesOnlyTheEntityNamedPlayer) {
    Arena a;
    Wolf f(a, 0);
    a.Frames(2);
    Entity* decoy = a.w.CreateEntity("Scarecrow");
    decoy->SetTag("Player");
    decoy->SetLocalPosition({-4, kGroundTop, 0});
    auto* body = decoy->AddComponent<Body>(BodyType::Dynamic);
    body->SetGravityScale(0);
    auto* shape = decoy->AddComponent<Collider>();
    shape->size = {0.8f, 1.8f};
    shape->offset = {0, 0.9f};
    a.Run(2);
    EXPECT_TRUE(f.script->attacking) << "the tag draws the lunge";
    EXPECT_FALSE(f.script->attacked) << "the name decides the bite";
    EXPECT_EQ(a.status->currentHealth, 100);
}

// A recovery outlasting the patrol's timer: Fenrir runs off facing where it bit, and no turn
// fires until it lunges again. The player stands on its right, so a turn would show as the art
// looking left.
TEST(Fenrir, NoPatrolTurnDuringTheRecoveryAfterABite) {
    Arena a;
    Wolf f(a, 0);
    f.script->flipTime = 0.1f;
    a.Frames(2);
    a.MovePlayer(5);
    for (int i = 0; i < 150 && !f.script->attacked; ++i) a.Frame();
    ASSERT_TRUE(f.script->attacked);
    ASSERT_EQ(f.e->LocalScale().x, -0.55f) << "facing the player on its right";
    while (f.script->attacked) {
        a.Frame();
        ASSERT_EQ(f.e->LocalScale().x, -0.55f) << "turned " << a.w.Time() << " s in";
        if (f.script->attacked) {
            ASSERT_GT(f.Vx(), 0) << "running off in +x";
        }
    }
    EXPECT_TRUE(f.script->attacking) << "the recovery ended in a lunge";
}

// The lunge slides at attackSpeed by its position and, once inside 3 units of the player, at
// twice that. Fenrir stands still as the player steps in, so the slide is the lunge's alone.
TEST(Fenrir, TheLungeDoublesItsPaceInsideThreeUnits) {
    Arena a;
    Wolf f(a, 0);
    f.script->attackSpeed = 4;
    a.Frames(2);
    a.MovePlayer(-5.5f);
    a.Frame();
    ASSERT_TRUE(f.script->attacking);
    f.e->GetComponent<Body>()->SetVelocity({0, 0});
    float far = 0, near = 0;
    int farSteps = 0, nearSteps = 0;
    for (int i = 0; i < 100 && !f.script->attacked; ++i) {
        const float gap = f.e->Position().x - a.player->Position().x;
        const float x = f.e->Position().x;
        a.Frame();
        const float pace = (x - f.e->Position().x) / kFrame;
        if (gap > 3.3f) {
            far += pace, ++farSteps;
        } else if (gap < 2.9f) {
            near += pace, ++nearSteps;
        }
    }
    ASSERT_GT(farSteps, 5);
    ASSERT_GT(nearSteps, 3);
    EXPECT_NEAR(far / farSteps, 4, 0.2f) << "outside 3 units";
    EXPECT_NEAR(near / nearSteps, 8, 0.4f) << "inside 3 units";
    EXPECT_TRUE(f.script->attacked) << "and it bit";
}

TEST(Fenrir, DiesFallingHeavilyAndBitesNoMore) {
    Arena a;
    Wolf f(a, 0);
    a.Frames(2);
    a.MovePlayer(-5);
    a.Frames(3);
    ASSERT_TRUE(f.script->attacking);
    Arena::Kill(f.e);
    a.Frames(2);
    EXPECT_FALSE(f.script->IsEnabled());
    EXPECT_EQ(f.e->GetComponent<Body>()->GravityScale(), 3);
    EXPECT_EQ(f.e->FindChild("AttackCheck"), nullptr) << "the attack check is gone";
    PhysicsWorld& physics = a.w.Physics();
    EXPECT_FALSE(
        physics.ShouldCollide(a.player->GetComponent<Collider>(), f.e->GetComponent<Collider>()));
    a.MovePlayer(f.e->Position().x);
    a.Run(1);
    EXPECT_EQ(a.status->currentHealth, 100);
    EXPECT_EQ(a.Errors(), 0);
}

// A Fenrir that is not lunging when the player dies runs off in +x at 1 unit a second with its
// sprite mirrored; one in recovery never ends it.
TEST(Fenrir, AfterThePlayersDeathRunsOffSlowlyMirrored) {
    Arena a;
    Wolf f(a, 0);
    a.Frames(2);
    a.status->TakeDamage(1000);
    a.Run(0.5);
    EXPECT_EQ(f.script->MovementDirection(), 1);
    EXPECT_EQ(f.script->CurrentSpeed(), 1);
    EXPECT_NEAR(f.Vx(), 1, 0.1f);
    EXPECT_TRUE(f.e->GetComponent<Sprite>()->flipX);
    EXPECT_EQ(a.Errors(), 0);
}

}  // namespace
}  // namespace draug::game::test
