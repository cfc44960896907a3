// The crow: its entry and level flight, the walls and their ignore window, the drop window
// around the player's x, the bombs, its death fall and the ground. Played with the game's own
// crow and bomb templates in the small arena (ground top at y -3.2).
#include <cstdlib>

#include "Arena.h"
#include "anim/Animator.h"
#include "enemies/crow/CrowControllerScript.h"
#include "enemies/crow/CrowDropBombScript.h"
#include "player/PlayerAttack.h"

namespace draug::game::test {
namespace {

constexpr const char* kBomb = "CrowBomb(Clone)";
constexpr int kBombDamage = 4;  // the bomb template's

CrowControllerScript* ControllerOf(Entity* crow) { return crow->GetScript<CrowControllerScript>(); }
Body* BodyOf(Entity* e) { return e->GetComponent<Body>(); }
bool InState(Entity* crow, const char* state) { return crow->GetComponent<Animator>()->IsInState(state); }
int Releases(const Arena& a) { return a.Played("draugAttack1") + a.Played("draugAttack2"); }

// A crow of the game's template, already below its levelling height unless `at` says otherwise.
// A speed of 0 keeps it hovering where it is put.
Entity* Crow(Arena& a, Vec3 at, float speed) {
    // As the battle does: the crows' layer passes the player and the enemies on foot.
    a.w.Physics().SetLayerCollision(10, 7, false);
    a.w.Physics().SetLayerCollision(10, 8, false);
    Entity* crow = a.Make("EnemyCrow", at);
    ControllerOf(crow)->moveSpeed = speed;
    return crow;
}

// A solid palisade, as the arena's walls are.
Entity* Wall(Arena& a, float x) {
    Entity* wall = a.w.CreateEntity("Wall");
    wall->SetTag("Wall");
    wall->SetLocalPosition({x, 0, 0});
    wall->AddComponent<Collider>()->size = {1, 20};
    return wall;
}

// Solid ground (layer 6) whose top is at `top`, across the whole arena.
Entity* Ground(Arena& a, float top) {
    Entity* ground = a.w.CreateEntity("Ledge");
    ground->SetLayer(6);
    ground->SetLocalPosition({0, top - 0.5f, 0});
    ground->AddComponent<Collider>()->size = {60, 1};
    return ground;
}

ContactEvent ContactWith(Entity* other) { return {nullptr, other, other->Tag(), other->Name(), nullptr}; }

TEST(Crow, EntersOnItsDescentLevelsBelowTheHeightAndTurnsAtEachWall) {
    Arena a;
    Wall(a, -12);
    Wall(a, 12);
    a.w.Physics().SetLayerCollision(10, 7, false);
    Entity* crow = a.lib.Instantiate(a.w, "EnemyCrow");
    ASSERT_NE(crow, nullptr);
    EXPECT_EQ(crow->Name(), "EnemyCrow(Clone)");
    const Vec3 entry = crow->Position();
    EXPECT_GT(entry.y, CrowControllerScript::kLevelHeight) << "it enters from above its flight height";
    EXPECT_EQ(crow->LocalScale().x, -1) << "facing its first flight, to +x";
    auto* c = ControllerOf(crow);

    a.Frames(3);
    EXPECT_TRUE(c->Entering());
    const Vec2 v = BodyOf(crow)->Velocity();
    EXPECT_FLOAT_EQ(v.x, c->moveSpeed);
    EXPECT_FLOAT_EQ(v.y, -c->moveSpeed) << "a 45-degree descent";
    EXPECT_LT(crow->Position().x, entry.x + 0.5f);

    // Down to the levelling height; the log says where the descent starts and where it ends.
    while (c->Entering() && a.w.Time() < 10) a.Frame();
    ASSERT_FALSE(c->Entering());
    const float level = crow->Position().y;
    EXPECT_LT(level, CrowControllerScript::kLevelHeight);
    EXPECT_GT(level, CrowControllerScript::kLevelHeight - 0.1f);
    EXPECT_NEAR(crow->Position().x - entry.x, entry.y - level, 0.1f) << "as far across as down";
    EXPECT_EQ(a.log.Count("crow entering at height"), 1);
    EXPECT_EQ(a.log.Count("crow levelled off at height"), 1);

    // Level flight to the right wall, back to the left one, and on to the right again.
    struct Leg {
        int direction;
        float scaleX;
    } legs[] = {{1, -1}, {-1, 1}, {1, -1}};
    float lowest = level, highest = level;
    for (const Leg& leg : legs) {
        a.Frame();
        EXPECT_EQ(c->MovementDirection(), leg.direction);
        EXPECT_EQ(crow->LocalScale().x, leg.scaleX) << "its artwork faces left at x scale 1";
        EXPECT_FLOAT_EQ(BodyOf(crow)->Velocity().x, leg.direction * c->moveSpeed);
        for (int i = 0; i < 2000 && c->MovementDirection() == leg.direction; ++i) {
            a.Frame();
            lowest = std::min(lowest, crow->Position().y);
            highest = std::max(highest, crow->Position().y);
        }
        EXPECT_NEAR(std::abs(crow->Position().x), 12 - 0.5f - 0.55f, 0.1f) << "turned where it met the wall";
        EXPECT_TRUE(c->WallTouched());
    }
    EXPECT_NEAR(lowest, level, 1e-4f) << "level flight keeps its height";
    EXPECT_NEAR(highest, level, 1e-4f);
    EXPECT_EQ(a.log.Count("crow entering at height"), 1) << "the log is quiet once it flies level";
    EXPECT_EQ(a.log.Count("crow levelled off at height"), 1);
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Crow, ASecondWallWithinASecondDoesNotTurnItAgain) {
    Arena a;
    Entity* crow = Crow(a, {0, 1.5f, 0}, 3);
    Entity* wall = Wall(a, 30);  // far off: its contacts are handed in directly
    a.Frame();
    auto* c = ControllerOf(crow);
    struct Step {
        double at;  // seconds after the first contact
        bool contact;
        int direction;
        bool wallTouch;
    } steps[] = {
        {0.0, true, -1, true},   // turns
        {0.5, true, -1, true},   // ignored
        {0.98, true, -1, true},  // still ignored, just inside the second
        {1.02, false, -1, false},
        {1.04, true, 1, true},   // turns again
    };
    const double start = a.w.Time();
    for (const Step& s : steps) {
        a.Run(start + s.at - a.w.Time());
        if (s.contact) c->OnContact(ContactWith(wall));
        EXPECT_EQ(c->MovementDirection(), s.direction) << "at " << s.at;
        EXPECT_EQ(crow->LocalScale().x, -s.direction) << "at " << s.at;
        EXPECT_EQ(c->WallTouched(), s.wallTouch) << "at " << s.at;
    }
    a.Frame();
    EXPECT_FLOAT_EQ(BodyOf(crow)->Velocity().x, 3);
}

// A strike from a jump meets a crow passing overhead from well below the jump's top and whichever
// way the player faces; a strike from the ground never reaches it. The player's feet are put at
// each height (the arena's player carries no controller), the crow in level flight just above.
TEST(Crow, AJumpingStrikeHitsItOverheadWithoutPixelTiming) {
    struct Case {
        const char* what;
        float feet;      // above the ground
        float facing;    // +1 toward the crow's side, -1 away
        float crowX;     // from the player's x
        bool hit;
    } cases[] = {
        {"from the ground", 0, 1, 0.3f, false},
        {"early in the jump, facing it", 0.8f, 1, 0.3f, true},
        {"early in the jump, facing away", 0.8f, -1, 0.3f, true},
        {"halfway up, right overhead", 1.0f, 1, 0, true},
        {"at the top, the crow a body's width behind", 1.4f, -1, 0.6f, true},
        {"at the top, the crow two units off", 1.4f, 1, 2.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Entity* point = a.w.CreateEntity("AttackPoint", a.player);
        point->SetLocalPosition({0.65f, 0.8f, 0});
        auto* attack = a.player->AddScript<PlayerAttack>();
        attack->attackPoint = point;
        attack->enemyLayers = LayerMask::Of(10);
        attack->attackRange = 0.7f;
        a.player->SetLocalScale({c.facing, 1, 1});
        a.MovePlayer(0, kGroundTop + c.feet);
        // In level flight: the bird itself 2.1 below the crow's line, at height 0.
        Entity* crow = Crow(a, {c.crowX, 2.1f, 0}, 0);
        a.Frames(2);
        attack->Attack();
        EXPECT_EQ(Arena::Health(crow)->dead, c.hit);
    }
}

TEST(Crow, DropsWithinOneUnitOfThePlayersXBothEndsIncluded) {
    struct Case {
        float playerX;  // the crow hovers at x 0
        float playerY;
        bool drops;
    } cases[] = {
        {-1.0f, kGroundTop, true}, {1.0f, kGroundTop, true}, {0.0f, kGroundTop, true},
        {-1.01f, kGroundTop, false}, {1.01f, kGroundTop, false},
        {0.5f, 6.0f, true},  // the heights are not compared
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << k.playerX << ", " << k.playerY);
        Arena a;
        a.MovePlayer(k.playerX, k.playerY);
        Entity* crow = Crow(a, {0, 1.5f, 0}, 0);
        a.Frames(2);
        EXPECT_EQ(ControllerOf(crow)->attaking, k.drops);
        EXPECT_EQ(InState(crow, "Crow_diveattack_anim"), k.drops);
        EXPECT_EQ(a.Played("crowCaw"), k.drops ? 1 : 0) << "the dive's cry";
        a.Run(0.15);
        EXPECT_EQ(a.Count(kBomb), 0) << "the bomb comes 0.2 s into the dive";
        a.Run(0.1);
        EXPECT_EQ(a.Count(kBomb), k.drops ? 1 : 0);
        EXPECT_EQ(Releases(a), k.drops ? 1 : 0);
        if (k.drops) {
            const Vec3 bomb = a.All(kBomb)[0]->Position();
            const Vec3 dropPoint = ControllerOf(crow)->dropPoint->Position();
            EXPECT_NEAR(bomb.x, dropPoint.x, 0.01f);
            EXPECT_NEAR(bomb.y, dropPoint.y, 0.1f) << "created at the drop point, under the bird";
        }
    }
}

TEST(Crow, OverAStandingPlayerItBombsEveryOnePointTwoSeconds) {
    Arena a;
    a.MovePlayer(0.3f);
    Entity* crow = Crow(a, {0, 1.5f, 0}, 0);
    std::vector<double> releases;
    const double start = a.w.Time();
    while (a.w.Time() < start + 5) {
        const int before = Releases(a);
        a.Frame();
        if (Releases(a) > before) releases.push_back(a.w.Time());
    }
    ASSERT_EQ(releases.size(), 4u);
    for (size_t i = 1; i < releases.size(); ++i)
        EXPECT_NEAR(releases[i] - releases[i - 1], 1.2, 0.03) << "between bombs " << i - 1 << " and " << i;
    EXPECT_EQ(a.status->currentHealth, 100 - 4 * kBombDamage) << "each bomb hits the player once";
    EXPECT_TRUE(ControllerOf(crow)->attaking);
    EXPECT_EQ(a.Errors(), 0);
}

TEST(Crow, ABombThatMissesFallsThroughTheGroundAndIsRemovedBelowMinusThree) {
    Arena a;
    Ground(a, -2.0f);  // above the bomb's end: it does not stop the bomb
    a.MovePlayer(0.95f);  // inside the drop window, beside the bomb's fall
    Crow(a, {0, 1.5f, 0}, 0);
    a.Run(0.25);
    ASSERT_EQ(a.Count(kBomb), 1);
    Entity* bomb = a.All(kBomb)[0];
    Ref<Entity> watched = bomb;
    float last = bomb->Position().y;
    while (watched && !watched->IsDestroyPending() && a.w.Time() < 10) {
        last = watched->Position().y;
        EXPECT_GE(last, CrowDropBombScript::kRemoveBelow - 0.1f) << "never far below the line";
        a.Frame();
    }
    EXPECT_LT(watched ? watched->Position().y : last - 1, CrowDropBombScript::kRemoveBelow + 0.1f);
    EXPECT_LT(last, -2.0f) << "it went through the ledge";
    a.Frame();
    EXPECT_FALSE(watched) << "removed once below -3";
    EXPECT_EQ(a.status->currentHealth, 100);
    ASSERT_EQ(a.Count("BombBurst(Clone)"), 1);
    EXPECT_NEAR(a.All("BombBurst(Clone)")[0]->Position().y, CrowDropBombScript::kRemoveBelow, 0.15f);
}

TEST(Crow, ADeadCrowFallsNeverDivesAgainAndItsBombsStillHurt) {
    struct Case {
        const char* what;
        double killAfter;  // seconds after the drop attack began; < 0: killed before any
        int bombs;
    } cases[] = {
        {"killed before a drop", -1, 0},
        {"killed during the dive, before its bomb", 0.1, 1},
        {"killed with its bomb falling", 0.3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Arena a;
        a.MovePlayer(k.killAfter < 0 ? 8 : 0.2f);
        a.levelManager->enemyDamageMultiplier = 1.2f;  // as after a boss fight: each bomb reads it
        Entity* crow = Crow(a, {0, 1.5f, 0}, 0);
        auto* c = ControllerOf(crow);
        a.Frame();
        a.Run(std::max(0.0, k.killAfter));
        a.Kill(crow);
        a.Frame();
        EXPECT_TRUE(c->DeathHandled());
        EXPECT_TRUE(InState(crow, "Crow_death_anim"));
        EXPECT_EQ(a.Played("crowDeath"), 1);
        EXPECT_FLOAT_EQ(c->moveSpeed, 0.5f);
        EXPECT_FLOAT_EQ(BodyOf(crow)->GravityScale(), 2);
        // Set to (0.5, -2) before every step, so the fall does not speed up (the step's own
        // gravity shows in the velocity read after it).
        for (int i = 0; i < 5; ++i) {
            a.Frame();
            EXPECT_NEAR(BodyOf(crow)->Velocity().x, 0.5f, 0.01f);
            EXPECT_NEAR(BodyOf(crow)->Velocity().y, -2 - 2 * 9.81f * kFrame, 0.01f) << "the death fall";
        }

        a.MovePlayer(crow->Position().x, kGroundTop);  // right under the falling crow
        a.Run(1.0);
        EXPECT_EQ(Releases(a), k.bombs) << "no dive after death";
        const int scaled = static_cast<int>(kBombDamage * 1.2f);
        EXPECT_EQ(a.status->currentHealth, 100 - k.bombs * scaled) << "scaled by 1.2 when the bomb began";
        // The fallen crow's ground hit removes its controller, so it is read through a Ref.
        Ref<CrowControllerScript> after = ControllerOf(crow);
        EXPECT_FALSE(after && after->attaking && k.killAfter < 0);
    }
}

TEST(Crow, TouchingTheGroundPlaysTheGroundHitAndEndsTheController) {
    struct Case {
        const char* what;
        bool dead;
    } cases[] = {{"a living crow on its descent", false}, {"a dead crow at the end of its fall", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Arena a;
        // The bird hangs 2.1 below the crow's position: the ledge is a little under it.
        Ground(a, 3.5f - 2.1f - 0.3f - 0.25f);
        a.MovePlayer(0.2f);  // a drop attack starts at once; the ground comes before its bomb
        Entity* crow = Crow(a, {0, 3.5f, 0}, 3);
        a.Frame();
        if (k.dead) a.Kill(crow);
        a.Run(1.0);
        EXPECT_EQ(ControllerOf(crow), nullptr) << "the controller is gone";
        EXPECT_TRUE(InState(crow, "Crow_groundhit_anim"));
        EXPECT_EQ(a.Played("crowThud"), 1);
        EXPECT_EQ(a.Count(kBomb), 0) << "the drop attack ended with the controller";
        EXPECT_EQ(Releases(a), 0);
        const Vec3 lying = crow->Position();
        a.Run(1.0);
        EXPECT_NEAR(crow->Position().x, lying.x, 1e-3f) << "it lies where it fell";
        EXPECT_NEAR(crow->Position().y, lying.y, 1e-3f);
        EXPECT_EQ(a.Errors(), 0);
    }
}

TEST(Crow, AKilledCrowIsCountedRemovedAndReplacedFromItsEntryPoint) {
    Arena a;
    auto* spawner = a.AddSpawner(0, 3, 3);
    spawner->crowLimit = 1;
    spawner->crowPrefab = {"EnemyCrow"};
    Entity* crow = Crow(a, {2, 1.5f, 0}, 3);
    a.Run(1);
    a.Kill(crow);
    const double killed = a.w.Time();
    EXPECT_EQ(spawner->KillCounter(), 1);
    EXPECT_EQ(spawner->CrowCounter(), 1) << "the next crow is pending";
    EXPECT_EQ(a.Count("CrowCoin(Clone)"), 1);
    a.Run(2.5);
    ASSERT_EQ(ControllerOf(crow), nullptr) << "down on the ground";
    ASSERT_EQ(a.Count("CrowCoin(Clone)"), 1);
    Entity* coin = a.All("CrowCoin(Clone)")[0];
    EXPECT_NEAR(coin->Position().y, kGroundTop + 2.1f, 0.05f) << "the coin fell to the ground, drawn 2.1 below its position";
    a.MovePlayer(coin->Position().x);
    a.Frames(2);
    EXPECT_EQ(a.Count("CrowCoin(Clone)"), 0) << "and a player on the ground picks it up";
    EXPECT_EQ(a.levelManager->moneyEarned, 5) << "counted by its value";

    Ref<Entity> dead = crow;
    a.Run(killed + 4.05 - a.w.Time());
    EXPECT_FALSE(dead) << "removed destroyTime after its death";

    Entity* next = nullptr;
    while (!next && a.w.Time() < killed + 9.1) {
        a.Frame();
        for (Entity* e : a.All("EnemyCrow(Clone)"))
            if (e != dead.Get()) next = e;
    }
    ASSERT_NE(next, nullptr);
    EXPECT_GE(a.w.Time() - killed, 4 - 0.05) << "replaced 4 to 9 s after the kill";
    const Vec3 entry = next->Position();
    EXPECT_LT(entry.x, -10) << "it comes in at the template's own place, high on the left";
    EXPECT_GT(entry.y, 7);
    EXPECT_TRUE(ControllerOf(next)->Entering());
    EXPECT_EQ(spawner->CrowCounter(), 1);
    EXPECT_EQ(a.Errors(), 0);
}

}  // namespace
}  // namespace draug::game::test
