// The Draug boss: its rise, the chase of a grounded player, the strike and its cooldown, the
// slide of its strike animation, and the stop at its own death or the player's. The boss is
// the game's own template, placed on the arena's ground.
#include "Arena.h"
#include "anim/Animator.h"
#include "enemies/draugboss/DraugBossController.h"

namespace draug::game::test {
namespace {

// Each test builds its own Arena, lets MakeBoss place the boss and gather these pointers, then
// steps the world by frames or seconds and reads the controller's flags, the body's velocity and
// the animator's state. Time matters throughout: the boss rises for about three seconds, so runs
// of 3.05 s carry a test just past the rise. The pointers are looked up once; the last test asks
// the entity for its controller again instead of using c, because by then the script is expected
// to be gone.
struct BossSetup {
    Entity* boss;
    DraugBossController* c;
    Body* body;
    Animator* anim;
};
BossSetup MakeBoss(Arena& a, float x = 0) {
    Entity* boss = a.Make("DraugBoss", {x, kGroundTop, 0});
    // One frame passes before the scripts are read, so a test sees the boss already started: the
    // first test expects attacking and cooldown to be set at this point.
    a.Frame();
    return {boss, boss->GetScript<DraugBossController>(), boss->GetComponent<Body>(), boss->GetComponent<Animator>()};
}
// Either sound stands for one strike, so the sum holds whichever was played. It counts swings
// begun, not blows landed; damage has to be checked on the player's health.
int Strikes(const Arena& a) { return a.Played("draugBossAttack1") + a.Played("draugBossAttack2"); }

TEST(DraugBoss, APlayerInReachWhenItRisesIsStruckAfterThreeSecondsAndThenEveryCooldown) {
    Arena a;
    a.MovePlayer(1.2f);  // inside the reach in front of it
    auto b = MakeBoss(a);
    ASSERT_NE(b.c, nullptr);
    EXPECT_TRUE(b.c->attaking && b.c->cooldown);
    a.Run(2.9);
    EXPECT_EQ(Strikes(a), 0) << "never during the rise";
    EXPECT_EQ(a.status->currentHealth, 100);
    EXPECT_TRUE(b.c->inAttackRange);
    b.c->Attack();
    EXPECT_EQ(Strikes(a), 0) << "a strike asked for during the rise is refused";

    // 2.9 s and 0.15 s add up to 3.05 s, so the first strike must fall in this short stretch
    // around the three-second mark.
    a.Run(0.15);
    EXPECT_EQ(Strikes(a), 1);
    EXPECT_EQ(b.anim->CurrentState(), "Draug2_attack_anim");
    a.Run(0.6);
    EXPECT_EQ(a.status->currentHealth, 90) << "the axe has come down once";
    // This brings the clock to about 5.1 s, roughly 2.05 s after the first strike was seen, which
    // leaves room for one cooldown of about two seconds but not for two.
    a.Run(1.45);
    EXPECT_EQ(Strikes(a), 2) << "the player stayed: the next strike at the cooldown's end";

    // The player leaves just after the second strike, so the 2.1 s that follow outlast its
    // cooldown and a third strike could only come from a boss that ignores the reach.
    a.MovePlayer(-6);
    a.Run(2.1);
    EXPECT_EQ(Strikes(a), 2);
    EXPECT_FALSE(b.c->attaking);
    EXPECT_LT(b.body->Velocity().x, 0) << "after the strike it chases";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(DraugBoss, ChasesAGroundedPlayerAndStandsWhileThePlayerIsUp) {
    struct Case {
        const char* what;
        float playerX, playerY;
        int direction, scale;
        bool walks;
    } cases[] = {
        {"player on the left", -6, kGroundTop, -1, -1, true},
        {"player on the right", 6, kGroundTop, 1, 1, true},
        {"player just below -2.0", 6, -2.01f, 1, 1, true},
        {"player at -2.0 is up: no turn toward it", 6, -2.0f, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.MovePlayer(-6);  // it rises, then chases to the left
        auto b = MakeBoss(a);
        a.Run(3.05);
        ASSERT_FALSE(b.c->attaking);
        EXPECT_EQ(b.anim->CurrentState(), "Draug2_walk_anim");
        a.MovePlayer(c.playerX, c.playerY);
        // The value tells the two outcomes apart: a walking boss must replace it with 1.8 in its
        // direction within three frames, while a standing one must still be faster than 1 toward
        // -x.
        b.body->SetVelocity({-3, 0});  // what it had: kept by a boss that stands
        a.Frames(3);
        EXPECT_EQ(b.c->MovementDirection(), c.direction);
        EXPECT_EQ(b.boss->LocalScale().x, c.scale);
        if (c.walks) {
            EXPECT_NEAR(b.body->Velocity().x, 1.8f * c.direction, 0.3f);
            EXPECT_EQ(b.anim->CurrentState(), "Draug2_walk_anim") << "the walk is not played again";
        } else {
            EXPECT_LT(b.body->Velocity().x, -1) << "coasts on";
            EXPECT_EQ(b.anim->CurrentState(), "Peikko_idle_anim");
        }
    }
}

TEST(DraugBoss, APlayerAtItsVeryXIsFacedOnTheLeft) {
    Arena a;
    auto b = MakeBoss(a);
    // With no difference in x there is no side to turn to, and the test fixes the outcome:
    // direction and scale are both -1.
    a.MovePlayer(b.boss->Position().x);  // in reach too: struck after the rise, no slide
    a.Run(3.05);
    ASSERT_EQ(Strikes(a), 1);
    a.Run(2);
    EXPECT_EQ(Strikes(a), 2);
    EXPECT_EQ(b.c->MovementDirection(), -1);
    EXPECT_EQ(b.boss->LocalScale().x, -1);
}

TEST(DraugBoss, SlidesForwardOnlyWhenThePlayerIsFartherThanItsReach) {
    struct Case {
        const char* what;
        float playerOffset;  // from the boss's x
        bool facingLeft;
        float impulse;
    } cases[] = {
        {"player 0.8 away: none", 0.8f, false, 0},
        {"player just beyond 0.8: forward, +x before any turn", 0.85f, false, 4},
        {"facing left: toward -x", -6, true, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        a.MovePlayer(-12);
        auto b = MakeBoss(a);
        if (c.facingLeft) {
            a.Run(3.05);  // chases the player on its left
            // Height 0 is above the -2.0 limit, so the boss stops chasing but keeps its left
            // facing, and the slide must follow that facing.
            a.MovePlayer(b.boss->Position().x + c.playerOffset, 0);  // up: it stands
            a.Frames(2);
            ASSERT_EQ(b.c->MovementDirection(), -1);
        } else {
            // Direction is still 0 before the first turn, yet the slide for a player 0.85 away is
            // expected to push toward +x with the full impulse of 4.
            ASSERT_EQ(b.c->MovementDirection(), 0);
            a.MovePlayer(b.boss->Position().x + c.playerOffset, b.boss->Position().y);
        }
        const float before = b.body->Velocity().x;
        b.c->Slide();
        // The change in velocity times the mass gives the impulse, whatever speed the boss had
        // before. No frame runs between the two readings, so damping and walking cannot blur the
        // result.
        EXPECT_NEAR((b.body->Velocity().x - before) * b.body->Mass(), c.impulse, 1e-3f);
    }
}

TEST(DraugBoss, StopsForGoodAtItsOwnDeathOrThePlayers) {
    for (bool playerDies : {false, true}) {
        SCOPED_TRACE(playerDies ? "the player dies" : "the boss dies");
        Arena a;
        a.MovePlayer(1.2f);
        auto b = MakeBoss(a);
        a.Run(3.05);
        ASSERT_EQ(Strikes(a), 1);
        if (playerDies) a.status->isDead = true;
        else a.Kill(b.boss);
        a.Frame();
        EXPECT_EQ(b.boss->GetScript<DraugBossController>(), nullptr);
        if (!playerDies) { EXPECT_EQ(b.anim->CurrentState(), "Draug2_death_anim"); }
        // Four seconds would hold about two more cooldowns, so a strike sequence left running
        // would show up in the count.
        a.Run(4);
        EXPECT_EQ(Strikes(a), 1) << "no strike, sound or slide follows";
        EXPECT_EQ(a.Errors(), 0);
    }
}

}  // namespace
}  // namespace draug::game::test
