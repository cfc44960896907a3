// The demon: its patrol between the markers, the chase, the strike ended by the animation,
// the cooldown, and the stop at its death or the player's.
#include "Arena.h"
#include "anim/Animator.h"
#include "enemies/demon/AttackZoneScript.h"
#include "enemies/demon/DemonMovementScript.h"

namespace draug::game::test {
namespace {

// The guard's markers are 6 units either side of where it is placed; the demon starts there.
struct Guard {
    Entity* root = nullptr;
    Entity* demon = nullptr;
    DemonMovementScript* script = nullptr;
    Guard(Arena& a, float x) {
        root = a.Make("DemonGuard", {x, kGroundTop, 0});
        demon = root->FindChild("Demon");
        script = demon->GetScript<DemonMovementScript>();
    }
    Entity* Zone(const char* name) const { return demon->FindChild(name); }
    float Facing() const { return demon->Rotation().y; }
    bool Striking() const {
        return demon->GetComponent<Animator>()->IsInState("Demon_attack_animation");
    }
};

TEST(Demon, PatrolsToTheFartherMarkerAndBackHeadingRightWhenBothAreAsFar) {
    Arena a;
    Guard g(a, 0);
    EXPECT_EQ(g.script->target.Get(), g.root->FindChild("RightLimit"))
        << "equal distances: the right marker";
    EXPECT_EQ(g.Facing(), 0);
    a.Frame();
    EXPECT_TRUE(g.Zone("TriggerArea")->ActiveSelf());
    EXPECT_FALSE(g.Zone("AttackZone")->ActiveSelf());
    EXPECT_FALSE(g.Zone("DamageArea")->ActiveSelf());
    // 1.5 units a second: 4 s to the right marker, then 8 s back to the left one.
    a.Run(2);
    EXPECT_NEAR(g.demon->Position().x, 3, 0.05f);
    EXPECT_EQ(g.demon->Position().y, kGroundTop) << "only x changes";
    a.Run(2.5);
    EXPECT_GT(g.demon->Position().x, 5.0f);
    EXPECT_LE(g.demon->Position().x, 6.0f) << "it lands on the marker, never past it";
    EXPECT_EQ(g.script->target.Get(), g.root->FindChild("LeftLimit"));
    EXPECT_EQ(g.Facing(), 180);
    a.Run(8);
    EXPECT_EQ(g.script->target.Get(), g.root->FindChild("RightLimit"));
    EXPECT_GE(g.demon->Position().x, -6.0f);
}

// Standing on a marker's x is outside: the demon keeps choosing the farther marker (the one it
// stands on is nearer, so always the other) until a step has taken it inside.
TEST(Demon, OnAMarkersXRetargetsUntilInside) {
    Arena a;
    Guard g(a, 0);
    Entity* left = g.root->FindChild("LeftLimit");
    Entity* right = g.root->FindChild("RightLimit");
    g.demon->SetPosition({6, kGroundTop, 0});
    g.script->target = right;  // as if it had just arrived
    a.Frame();
    EXPECT_EQ(g.script->target.Get(), left);
    EXPECT_EQ(g.Facing(), 180);
    EXPECT_EQ(g.demon->Position().x, 6) << "it walked to the old target first: no step";
    a.Frame();
    EXPECT_LT(g.demon->Position().x, 6.0f);
    // A marker moved onto the demon: outside again, a new choice on the next frame.
    right->SetPosition({g.demon->Position().x, kGroundTop, 0});
    g.script->target = right;
    a.Frame();
    EXPECT_EQ(g.script->target.Get(), left);
    // A demon pushed outside the stretch walks straight back in.
    g.demon->SetPosition({-9, kGroundTop, 0});
    a.Frame();
    EXPECT_EQ(g.script->target.Get(), right) << "the farther one from outside the left end";
    EXPECT_EQ(g.Facing(), 0);
}

TEST(Demon, ChasesPastItsMarkersStrikesAndReturnsWhenThePlayerLeaves) {
    Arena a;
    Guard g(a, 0);
    a.Frame();
    a.MovePlayer(-4);
    a.Frames(2);
    EXPECT_TRUE(g.script->inRange);
    EXPECT_EQ(g.script->target.Get(), a.player);
    EXPECT_FALSE(g.Zone("TriggerArea")->ActiveSelf()) << "the zones swap";
    EXPECT_TRUE(g.Zone("AttackZone")->ActiveSelf());
    EXPECT_EQ(g.Facing(), 180) << "turned to the player";
    a.Run(2.6);  // at its reach by 2.0 s; the claws come down 0.45 s into the strike
    EXPECT_TRUE(g.script->AttackMode()) << "within reach it strikes";
    EXPECT_LT(a.status->currentHealth, 100) << "the strike's damage area reached the player";
    EXPECT_NEAR(g.demon->Position().x, -4 + 1.1f, 0.05f) << "it stopped at its reach";
    // The player steps back past the left marker, still inside the attack zone: followed.
    a.MovePlayer(-9);
    a.Run(4);
    EXPECT_LT(g.demon->Position().x, -6.0f) << "followed past the marker";
    // The player runs off, out of the attack zone.
    a.MovePlayer(10);
    a.Run(1.5);
    EXPECT_FALSE(g.script->inRange);
    EXPECT_TRUE(g.Zone("TriggerArea")->ActiveSelf());
    EXPECT_FALSE(g.Zone("AttackZone")->ActiveSelf());
    EXPECT_EQ(a.Errors(), 0);
}

// The strike runs to its end with the damage area on even when the player steps away; the
// animation's end starts the cooldown, which only counts while the player is within reach.
TEST(Demon, StrikeRunsToItsEndAndTheCooldownRestrikesOrGivesWay) {
    Arena a;
    Guard g(a, 0);
    a.Frame();
    a.MovePlayer(0.8f);  // inside attackDistance (1.1), in front of it
    a.Frames(2);
    ASSERT_TRUE(g.script->AttackMode());
    a.Frames(2);
    EXPECT_TRUE(g.Striking());
    const float struckAt = g.demon->Position().x;
    a.MovePlayer(3.5f);  // beyond reach, still in the attack zone
    a.Frames(5);
    EXPECT_TRUE(g.Striking()) << "the strike is not broken off";
    EXPECT_FALSE(g.Zone("DamageArea")->ActiveSelf()) << "the claws are still raised";
    a.Run(0.35);
    EXPECT_TRUE(g.Striking());
    EXPECT_TRUE(g.Zone("DamageArea")->ActiveSelf()) << "the blow falls, the player away or not";
    EXPECT_EQ(g.demon->Position().x, struckAt) << "no walking during a strike";
    a.Run(0.4);  // the strike's five frames at 6.6 fps have ended it
    EXPECT_FALSE(g.script->AttackMode()) << "the cooldown with the player away gave way at once";
    EXPECT_FALSE(g.Zone("DamageArea")->ActiveSelf());
    a.Run(0.5);
    EXPECT_GT(g.demon->Position().x, struckAt + 0.3f) << "walking after the player";

    // Within reach through a whole cooldown: struck again once timer (1.2 s) has run out.
    a.MovePlayer(g.demon->Position().x + 0.8f);
    int strikes = 0;
    bool was = false;
    const int roars = a.Played("demonAttack");
    const float hp0 = static_cast<float>(a.status->currentHealth);
    for (int i = 0; i < 250; ++i) {  // 5 s
        a.Frame();
        const bool now = g.Striking();
        if (now && !was) ++strikes;
        was = now;
    }
    // A strike ends at its frame 4 (0.61 s), then 1.2 s of cooldown: three strikes in five seconds.
    EXPECT_EQ(strikes, 3);
    EXPECT_EQ(a.Played("demonAttack") - roars, 3) << "one roar a strike";
    EXPECT_LT(static_cast<float>(a.status->currentHealth), hp0);
}

TEST(Demon, StopsForGoodAtItsDeathOrThePlayers) {
    for (bool ownDeath : {true, false}) {
        Arena a;
        Guard g(a, 0);
        a.Frame();
        a.MovePlayer(0.8f);
        a.Frames(3);
        ASSERT_TRUE(g.script->AttackMode());
        if (ownDeath)
            Arena::Kill(g.demon);
        else
            a.status->TakeDamage(1000);
        a.Frames(2);
        EXPECT_FALSE(g.script->IsEnabled()) << ownDeath;
        EXPECT_FALSE(g.Zone("AttackZone")->ActiveSelf());
        EXPECT_FALSE(g.Zone("TriggerArea")->ActiveSelf());
        EXPECT_FALSE(g.Zone("DamageArea")->ActiveSelf());
        EXPECT_FALSE(g.demon->GetComponent<Animator>()->GetBool("Attack"));
        EXPECT_EQ(g.demon->Rotation().z, ownDeath ? 90 : 0)
            << "laid on its side only at its own death";
        const float x = g.demon->Position().x;
        a.MovePlayer(-3);
        a.Run(1);
        EXPECT_EQ(g.demon->Position().x, x);
        EXPECT_EQ(g.demon->Rotation().z, ownDeath ? 90 : 0) << "turned once";
        EXPECT_EQ(a.Errors(), 0);
    }
}

}  // namespace
}  // namespace draug::game::test
