// The Peikko: its first second standing, the walk, the strikes and their screen shake, and
// the stop at its own death or the player's. The Peikko is the game's own template, placed on
// the arena's ground; the camera carries the screen shake, and nothing else moves it.
#include "Arena.h"
#include "anim/Animator.h"
#include "enemies/peikko/PeikkoControllerScript.h"
#include "presentation/ScreenShakeScript.h"

namespace draug::game::test {
namespace {

struct PeikkoArena : Arena {
    Entity* peikko = nullptr;
    PeikkoControllerScript* c = nullptr;
    Body* body = nullptr;
    Animator* anim = nullptr;
    Entity* camera = nullptr;

    PeikkoArena() {
        camera = w.FindEntity("Main Camera");
        camera->AddScript<ScreenShakeScript>();
    }
    void MakePeikko(float x = 0) {
        peikko = Make("Peikko", {x, kGroundTop, 0});
        Frame();
        c = peikko->GetScript<PeikkoControllerScript>();
        body = peikko->GetComponent<Body>();
        anim = peikko->GetComponent<Animator>();
    }
    int Strikes() const { return Played("draugBossAttack1") + Played("draugBossAttack2"); }
    bool Shaken(Vec3 since) const { return Distance(camera->Position(), since) > 1e-6f; }
};

TEST(Peikko, APlayerInReachIsStruckAfterOneSecondAndAgainEveryCooldownFacedEachTime) {
    PeikkoArena a;
    a.MovePlayer(-0.3f);  // left of it, but overlapping the reach in front of it
    a.MakePeikko();
    ASSERT_NE(a.c, nullptr);
    const float x = a.peikko->Position().x;
    a.Run(0.95);
    EXPECT_EQ(a.Strikes(), 0);
    a.Run(0.1);
    EXPECT_EQ(a.Strikes(), 1) << "after exactly its second of standing";
    EXPECT_NEAR(a.peikko->Position().x, x, 1e-4f) << "not a step of walking";
    EXPECT_EQ(a.anim->CurrentState(), "Peikko_attack_anim");
    EXPECT_EQ(a.peikko->LocalScale().x, -1) << "turned to the player on its left";

    a.MovePlayer(0.3f);  // now on its right, still within reach
    a.Run(2);
    EXPECT_EQ(a.Strikes(), 2);
    EXPECT_EQ(a.peikko->LocalScale().x, 1) << "turned before the repeated strike";
    a.Run(0.5);
    EXPECT_EQ(a.status->currentHealth, 88)
        << "both blows came down on the player: 0.3 right of its middle is inside the troll";

    a.MovePlayer(-8);  // leaves during the strike
    a.Run(1.3);
    EXPECT_TRUE(a.c->attaking) << "not followed before the strike's cooldown ends";
    EXPECT_NEAR(a.body->Velocity().x, 0, 0.2f);
    a.Run(0.3);
    EXPECT_FALSE(a.c->attaking);
    EXPECT_EQ(a.anim->CurrentState(), "Peikko_walk_anim");
    EXPECT_NEAR(a.body->Velocity().x, -1.4f, 0.2f) << "its walk, less the step's damping";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Peikko, WalksAtThePlayerAndStrikesTheMomentThePlayerComesInReach) {
    PeikkoArena a;
    a.MovePlayer(5);
    a.MakePeikko();
    a.Run(1.1);
    EXPECT_EQ(a.Strikes(), 0);
    EXPECT_NEAR(a.body->Velocity().x, 1.4f, 0.2f);
    EXPECT_EQ(a.peikko->LocalScale().x, 1);
    a.Run(3);
    EXPECT_EQ(a.Strikes(), 1) << "the zone struck as the player came in";
    EXPECT_TRUE(a.c->inAttackRange);

    a.MovePlayer(a.peikko->Position().x - 8);
    a.Run(2.5);
    a.MovePlayer(a.peikko->Position().x);  // exactly at its x: faced and walked on the left
    a.Frames(2);
    EXPECT_EQ(a.c->MovementDirection(), -1);
}

TEST(Peikko, AStrikeShakesTheScreenUnlessTheHitStopFlagIsUpHalfASecondIn) {
    struct Case {
        const char* what;
        bool flagAtStart, flagAtHalf;
        bool shakes;
    } cases[] = {
        {"no hit-stop", false, false, true},
        {"a hit-stop at the start that has ended", true, false, true},
        {"a hit-stop half a second in", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeikkoArena a;  // the player is far away: no blow reaches it
        a.MakePeikko();
        a.Run(1.1);
        a.levelManager->damageEffetBool = c.flagAtStart;
        a.c->Attack();
        const Vec3 still = a.camera->Position();
        a.Run(0.45);
        EXPECT_FALSE(a.Shaken(still));
        a.levelManager->damageEffetBool = c.flagAtHalf;
        a.Run(0.1);
        EXPECT_EQ(a.Shaken(still), c.shakes);
    }
}

TEST(Peikko, StopsForGoodAtItsOwnDeathOrThePlayersWithADueShakeDropped) {
    for (bool playerDies : {false, true}) {
        SCOPED_TRACE(playerDies ? "the player dies" : "the Peikko dies");
        PeikkoArena a;
        a.MakePeikko();
        a.Run(1.1);
        a.c->Attack();
        a.Run(0.2);
        if (playerDies) a.status->isDead = true;
        else a.Kill(a.peikko);
        const Vec3 still = a.camera->Position();
        a.Frame();
        EXPECT_EQ(a.peikko->GetScript<PeikkoControllerScript>(), nullptr);
        if (!playerDies) { EXPECT_EQ(a.anim->CurrentState(), "Peikko_death_anim"); }
        a.Run(3);
        EXPECT_FALSE(a.Shaken(still));
        EXPECT_EQ(a.Strikes(), 1);
        EXPECT_EQ(a.Errors(), 0);
    }
}

}  // namespace
}  // namespace draug::game::test
