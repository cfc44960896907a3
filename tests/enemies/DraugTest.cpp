// The draug: its arrival, the patrol cycle, the swing with its cooldown, the walls, and the
// stop when the player dies.
#include "Arena.h"
#include "anim/Animator.h"

namespace draug::game::test {
namespace {

DraugController* ControllerOf(Entity* d) { return d->GetScript<DraugController>(); }
int Swings(const Arena& a) { return a.Played("draugAttack1") + a.Played("draugAttack2"); }

TEST(Draug, ArrivesThenPatrolsIdleTurnWalk) {
    Arena a;
    Entity* d = a.Draug(0);
    a.Frame();
    auto* c = ControllerOf(d);
    ASSERT_NE(c, nullptr);
    // Spawning for 1 s, then 2 s idle, turn, 3 s toward -x, 2 s idle, turn, 3 s toward +x.
    struct Sample {
        double at;
        bool enabled, idling;
        int direction;
        int moving;  // sign of the horizontal velocity
    } samples[] = {
        {0.5, false, false, 1, 0},
        {2.0, true, true, 1, 0},
        {4.5, true, false, -1, -1},
        {7.4, true, true, -1, 0},
        {9.5, true, false, 1, 1},
    };
    const double start = a.w.Time();
    for (const Sample& s : samples) {
        a.Run(start + s.at - a.w.Time());
        const float vx = d->GetComponent<Body>()->Velocity().x;
        EXPECT_EQ(c->IsEnabled(), s.enabled) << "at " << s.at;
        EXPECT_EQ(c->idling, s.idling) << "at " << s.at;
        EXPECT_EQ(c->MovementDirection(), s.direction) << "at " << s.at;
        EXPECT_EQ((vx > 0.05f) - (vx < -0.05f), s.moving) << "at " << s.at << ", vx " << vx;
        if (s.enabled) {
            EXPECT_EQ(d->LocalScale().x, static_cast<float>(s.direction)) << "at " << s.at;
        }
    }
    EXPECT_EQ(d->GetScript<DraugSpawnScript>(), nullptr) << "the spawn script removed itself";

    a.Kill(d);  // while walking
    a.Run(0.6);
    EXPECT_EQ(c->CurrentSpeed(), 0);
    EXPECT_NEAR(d->GetComponent<Body>()->Velocity().x, 0, 0.05f) << "a dead draug no longer walks";
    EXPECT_TRUE(d->GetComponent<Animator>()->IsInState("Draug_death_anim"));
    const float x = d->Position().x;
    a.Run(1.0);
    EXPECT_NEAR(d->Position().x, x, 0.01f);
}

// The body's damping brakes an idle draug; a walking one still covers movementSpeed.
TEST(Draug, WalksAtItsMovementSpeed) {
    for (int speed : {1, 3}) {
        SCOPED_TRACE(speed);
        Arena a;
        Entity* d = a.Draug(0);
        ControllerOf(d)->movementSpeed = speed;
        a.Run(3.5);  // into the first walk leg (3 s to 6 s)
        ASSERT_FALSE(ControllerOf(d)->idling);
        const float x = d->Position().x;
        a.Run(2);
        EXPECT_NEAR(x - d->Position().x, 2.0f * speed, 0.01f * speed);
        EXPECT_NEAR(d->GetComponent<Body>()->Velocity().x, -speed, 1e-3f);
    }
}

TEST(Draug, SwingsEveryCooldownFacingThePlayerAndHurtsOncePerSwing) {
    Arena a;
    a.MovePlayer(1.2f);  // in front of a fresh draug, inside its reach
    Entity* d = a.Draug(0);
    a.Frames(2);
    auto* c = ControllerOf(d);
    EXPECT_TRUE(c->inAttackRange);
    EXPECT_TRUE(c->attacking) << "a swing starts while the draug is still arriving";
    EXPECT_EQ(Swings(a), 1);
    EXPECT_EQ(a.status->currentHealth, 100) << "the blade is not out yet";
    a.Run(0.6);
    EXPECT_EQ(a.status->currentHealth, 93) << "the swing's blade frames hurt";

    a.Run(1.9);
    EXPECT_EQ(Swings(a), 2) << "the player stayed: another swing at the cooldown's end";
    a.Run(2.5);
    EXPECT_EQ(Swings(a), 3);
    a.Run(0.5);
    EXPECT_EQ(a.status->currentHealth, 79) << "every swing that reaches the player hurts once";
    EXPECT_EQ(d->LocalScale().x, 1);

    a.MovePlayer(-1.2f);  // behind the draug: out of its zones
    a.Run(2.7);
    // The cooldown ended without the player in range: the draug turned toward -x, its zones
    // came over the player, and it swung again facing the player.
    EXPECT_EQ(Swings(a), 4);
    EXPECT_EQ(d->LocalScale().x, -1);
    EXPECT_EQ(a.status->currentHealth, 72) << "the swing toward the player hurts";
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Draug, EachDraugInOneWallZoneTurnsOnItsOwn) {
    Arena a;
    Entity* draugs[] = {a.Draug(-1), a.Draug(1.5f)};
    Entity* wall = a.WallZone(0, 8);
    a.Run(3.5);  // both walk toward -x now
    for (Entity* d : draugs) {
        ASSERT_FALSE(ControllerOf(d)->idling);
        ASSERT_EQ(ControllerOf(d)->MovementDirection(), -1);
    }
    wall->SetActive(true);  // both wall sensors are inside at once
    a.Frames(2);
    for (Entity* d : draugs) {
        EXPECT_TRUE(ControllerOf(d)->wallTouch);
        EXPECT_TRUE(ControllerOf(d)->idling) << "the walk leg ended at the wall";
    }
    a.Run(2.1);
    for (Entity* d : draugs) {
        EXPECT_EQ(ControllerOf(d)->MovementDirection(), 1) << d->Position().x << ": turned once";
        EXPECT_FALSE(ControllerOf(d)->idling);
        EXPECT_TRUE(ControllerOf(d)->wallTouch) << "walls are ignored for 3 s";
    }
    a.Run(1.0);
    for (Entity* d : draugs) EXPECT_FALSE(ControllerOf(d)->wallTouch);
}

TEST(Draug, AWallReactionOutlivesTheDraugItActsOn) {
    Arena a;
    Entity* d = a.Draug(-1);
    Entity* wall = a.WallZone(-1, 4);
    a.Run(3.5);
    wall->SetActive(true);
    a.Frames(2);
    ASSERT_TRUE(ControllerOf(d)->wallTouch);
    d->Destroy();
    a.Frame();
    ASSERT_EQ(a.Count("EnemyDraug(Clone)"), 0);
    const size_t running = a.w.RunningSequenceCount();
    a.Run(3.5);
    EXPECT_LT(a.w.RunningSequenceCount(), running) << "the wall's sequence finished";
    EXPECT_EQ(a.Errors(), 0) << (a.log.Lines().empty() ? "" : a.log.Lines().back().text);
}

TEST(Draug, StopsForGoodWhenThePlayerDies) {
    Arena a;
    a.AddSpawner(0, 3, 3);
    Entity* hurt = a.Draug(-3);
    Entity* other = a.Draug(3);
    a.Run(4.0);
    a.Health(hurt)->TakeDamage(10);
    a.Run(0.5);
    ASSERT_TRUE(a.Health(hurt)->enemyHealthbarScript->slider->GetEntity().ActiveSelf());

    a.status->TakeDamage(1000);
    ASSERT_TRUE(a.status->isDead);
    a.Frames(2);
    for (Entity* d : {hurt, other}) {
        EXPECT_EQ(ControllerOf(d), nullptr) << "the controller removed itself";
        EXPECT_TRUE(d->GetComponent<Animator>()->GetBool("PlayerDead"));
    }
    EXPECT_FALSE(a.Health(hurt)->enemyHealthbarScript->slider->GetEntity().ActiveSelf()) << "no bars after the player's death";
    const float x = other->Position().x;
    a.Run(3);
    EXPECT_NEAR(other->Position().x, x, 0.3f) << "no more walking";

    a.Kill(other);  // the spawner is gone: the kill is reported to no one
    a.Run(1);
    EXPECT_FALSE(other->GetComponent<Animator>()->IsInState("Draug_death_anim"));
    EXPECT_EQ(a.Errors(), 0) << (a.log.Lines().empty() ? "" : a.log.Lines().back().text);
}

}  // namespace
}  // namespace draug::game::test
