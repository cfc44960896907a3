// Zones, contacts, layer switches and queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "TestScripts.h"
#include "input/Input.h"
#include "physics/Physics.h"
#include "physics/PhysicsRooms.h"

namespace draug::test {
namespace {

Collider* AddBox(Entity* e, Vec2 size, bool trigger) {
    auto* c = e->AddComponent<Collider>();
    c->shape = ShapeKind::Box;
    c->size = size;
    c->trigger = trigger;
    return c;
}

// A zone at x = 0 and a falling-free dynamic box that a test moves around.
struct ZoneFixture : ::testing::Test {
    World w;
    Entity* zone = nullptr;
    Entity* mover = nullptr;
    Collider* moverCollider = nullptr;
    void SetUp() override {
        TakeJournal();
        w.Physics().SetGravity({0, 0});
        zone = w.CreateEntity("Zone");
        AddBox(zone, {2, 2}, true);
        zone->AddScript<Recorder>()->label = "zone";
        mover = w.CreateEntity("Mover");
        mover->SetLocalPosition({10, 0, 0});
        mover->AddComponent<Body>(BodyType::Dynamic);
        moverCollider = AddBox(mover, {0.5f, 0.5f}, false);
        Step();
        TakeJournal();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) w.Frame(0.02f);
    }
    std::vector<std::string> ZoneEvents() {
        std::vector<std::string> out;
        for (auto& s : TakeJournal())
            if (s.find("enter") != std::string::npos || s.find("exit") != std::string::npos) out.push_back(s);
        return out;
    }
    // The zone events heard by the zone whose recorder has this label.
    std::vector<std::string> ZoneEventsOf(const std::string& label) {
        std::vector<std::string> out;
        for (auto& s : ZoneEvents())
            if (s.rfind(label + ":", 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(ZoneFixture, EnterAndExitOnceEach) {
    mover->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:enter Mover"});
    mover->SetPosition({10, 0, 0});
    Step(3);
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:exit Mover"});
}

TEST_F(ZoneFixture, SwitchingOffOrDestroyingWhatIsInsideReportsAnExit) {
    mover->SetPosition({0, 0, 0});
    Step();
    ZoneEvents();
    moverCollider->SetEnabled(false);
    Step();
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:exit Mover"});
    moverCollider->SetEnabled(true);
    Step(2);
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:enter Mover"});
    mover->Destroy();
    Step();
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:exit Mover"});
}

// Switched off by its entity or by its own collider alone: the zone hears nothing, and sees
// what is inside enter anew when it is switched back on.
TEST_F(ZoneFixture, AZoneSwitchedOffHearsNothingAndSeesEntriesAgainWhenBackOn) {
    struct Case {
        const char* how;
        void (*set)(Entity& zone, bool on);
    } cases[] = {
        {"its entity", [](Entity& z, bool on) { z.SetActive(on); }},
        {"its own collider", [](Entity& z, bool on) { z.GetComponent<Collider>()->SetEnabled(on); }},
    };
    for (auto& k : cases) {
        mover->SetPosition({0, 0, 0});
        Step();
        ZoneEvents();
        k.set(*zone, false);
        Step();
        EXPECT_TRUE(ZoneEvents().empty()) << k.how;
        k.set(*zone, true);
        Step(2);
        EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:enter Mover"}) << k.how;
        mover->SetPosition({10, 0, 0});
        Step(2);
        ZoneEvents();
    }
}

// A zone's exit is heard during the end-of-frame destruction; what its script destroys then is
// freed in the same frame, not left over for the next.
TEST_F(ZoneFixture, ADestroyRequestedDuringTheFlushIsFinishedInTheSameFrame) {
    struct DestroyOnExit : Script {
        Ref<Entity> victim;
        void OnZoneExit(const ZoneEvent&) override {
            if (victim) victim->Destroy();
        }
    };
    Entity* victim = w.CreateEntity("Victim");
    Entity* victimChild = w.CreateEntity("VictimChild", victim);
    victimChild->SetLocalPosition({50, 0, 0});
    victimChild->AddScript<AllFields>();
    AddBox(victimChild, {1, 1}, false);
    Ref<Entity> victimRef = victim;
    zone->AddScript<DestroyOnExit>()->victim = victim;
    mover->SetPosition({0, 0, 0});
    Step(2);
    ZoneEvents();
    mover->Destroy();
    Step();
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:exit Mover"});
    EXPECT_FALSE(victimRef) << "destroyed in the frame its destruction was asked for";
    EXPECT_EQ(w.FindEntity("Victim"), nullptr);
    EXPECT_EQ(w.ComponentsOf<Collider>().size(), 1u) << "its parts are gone from the lookups too";
    EXPECT_EQ(w.FindScript<AllFields>(), nullptr) << "and its scripts";
    EXPECT_EQ(w.EntityCount(), 1u) << "only the zone is left";
    w.Frame(0.02f);  // and nothing of it is reached again
}

// A body left at rest falls asleep; a static zone switched on over it must still see it.
TEST_F(ZoneFixture, AZoneSwitchedOnOverABodyAtRestSeesItEnter) {
    zone->SetActive(false);
    mover->SetPosition({0, 0, 0});
    Step(60);
    ASSERT_FALSE(mover->GetComponent<Body>()->IsAwake());
    zone->SetActive(true);
    Step(2);
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:enter Mover"});
}

TEST_F(ZoneFixture, LayerPairSwitchedOffIgnoresZonesToo) {
    zone->SetLayer(7);
    mover->SetLayer(8);
    w.Physics().SetLayerCollision(7, 8, false);
    mover->SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(ZoneEvents().empty());
    w.Physics().SetLayerCollision(7, 8, true);
    Step(2);
    EXPECT_EQ(ZoneEvents(), std::vector<std::string>{"zone:enter Mover"});
}

TEST_F(ZoneFixture, ZoneOnChildOfAMovingBodyFollowsIt) {
    // A sensor on a child entity of the mover: it must travel with its parent's body.
    auto* sensor = w.CreateEntity("Sensor", mover);
    sensor->SetTag("DraugWallCheck");
    AddBox(sensor, {0.2f, 0.2f}, true);
    mover->GetComponent<Body>()->SetVelocity({-20, 0});
    Step(40);  // from x = 10 through the zone and out the other side
    auto j = ZoneEvents();
    EXPECT_NE(std::find(j.begin(), j.end(), "zone:enter Sensor"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "zone:exit Sensor"), j.end());
}

// A zone whose tree has not moved keeps its place from step to step, yet still sees what comes
// to it; a move of any entity above it, however far up, carries it along.
TEST_F(ZoneFixture, AZoneDeepInATreeFollowsAMoveOfAnythingAboveItAndSeesWhatComesToIt) {
    Entity* cart = w.CreateEntity("Cart");
    cart->SetLocalPosition({-10, 0, 0});
    Entity* arm = w.CreateEntity("Arm", cart);
    Entity* hand = w.CreateEntity("Hand", arm);
    hand->SetLocalPosition({1, 0, 0});
    AddBox(hand, {1, 1}, true);
    hand->AddScript<Recorder>()->label = "hand";
    Step(5);  // at rest at x -9, far from the mover at x 10
    EXPECT_EQ(ZoneEventsOf("hand"), std::vector<std::string>{});
    cart->SetLocalPosition({9, 0, 0});  // the hand's grandparent: the hand is at x 10, on the mover
    Step(2);
    EXPECT_EQ(ZoneEventsOf("hand"), std::vector<std::string>{"hand:enter Mover"});
    arm->SetLocalPosition({-5, 0, 0});  // its parent: the hand is at x 5
    Step(2);
    EXPECT_EQ(ZoneEventsOf("hand"), std::vector<std::string>{"hand:exit Mover"});
    Step(5);
    mover->SetPosition({5.5f, 0, 0});  // the hand rests; the mover comes to it
    Step(2);
    EXPECT_EQ(ZoneEventsOf("hand"), std::vector<std::string>{"hand:enter Mover"});
}

// A zone on a child of a body (an enemy's reach) covers the body itself: it reports what comes
// into it, never the body it belongs to.
TEST_F(ZoneFixture, AZoneOnAChildOfABodyDoesNotReportThatBody) {
    auto* reach = w.CreateEntity("Reach", mover);
    AddBox(reach, {3, 3}, true);
    reach->AddScript<Recorder>()->label = "reach";
    Step(3);
    mover->GetComponent<Body>()->SetVelocity({-1, 0});
    Step(3);
    EXPECT_EQ(ZoneEventsOf("reach"), std::vector<std::string>{}) << "its own body is inside it all along";
    Entity* other = w.CreateEntity("Other");
    other->SetLocalPosition({mover->Position().x + 1, 0, 0});
    other->AddComponent<Body>(BodyType::Dynamic);
    AddBox(other, {0.5f, 0.5f}, false);
    Step(3);
    EXPECT_EQ(ZoneEventsOf("reach"), std::vector<std::string>{"reach:enter Other"});
}

// A character turning round mirrors the zones on its children: what stays inside stays in
// (no exit, no second entry), what the turn leaves behind exits, what it reaches enters. The
// same holds for a solid collider off the centre of a body that turns inside a zone.
TEST(Physics, TurningKeepsWhatStaysInsideAZone) {
    struct Case {
        float thingX;
        bool thingTurns;  // the thing, a body with an off-centre collider, turns instead
        bool destroyAfterTurn;
        std::vector<std::string> afterTurn;
    };
    const Case cases[] = {
        {0.0f, false, false, {}},                     // on the axis: inside both ways
        {1.5f, false, false, {"zone:exit Thing"}},    // in front only
        {-1.5f, false, false, {"zone:enter Thing"}},  // behind only
        {0.0f, false, true, {"zone:exit Thing"}},     // inside, and gone right after the turn
        {0.5f, true, false, {}},                      // its collider moves but stays inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("thing at " + std::to_string(c.thingX) + (c.thingTurns ? ", turning" : "") +
                     (c.destroyAfterTurn ? ", destroyed" : ""));
        World w;
        w.Physics().SetGravity({0, 0});
        TakeJournal();
        auto* thing = w.CreateEntity("Thing");  // static unless it turns: a zone must see static colliders
        thing->SetLocalPosition({c.thingX, 0, 0});
        if (c.thingTurns) thing->AddComponent<Body>(BodyType::Dynamic);
        AddBox(thing, {0.5f, 0.5f}, false)->offset = {c.thingTurns ? 0.3f : 0.0f, 0};
        auto* character = w.CreateEntity("Character");
        auto* body = character->AddComponent<Body>(BodyType::Dynamic);
        AddBox(character, {0.4f, 0.4f}, false);
        auto* zone = w.CreateEntity("Zone", character);
        zone->SetLocalPosition({1, 0, 0});  // covers x 0..2, and -2..0 once turned
        AddBox(zone, {2, 2}, true);
        zone->AddScript<Recorder>()->label = "zone";
        for (int i = 0; i < 3; ++i) w.Frame(0.02f);
        TakeJournal();
        EXPECT_NEAR(body->Mass(), 0.16f, 1e-4f) << "the zone adds no mass";
        (c.thingTurns ? thing : character)->SetLocalScale({-1, 1, 1});
        if (c.destroyAfterTurn) thing->Destroy();
        for (int i = 0; i < 3; ++i) w.Frame(0.02f);
        std::vector<std::string> events;
        for (auto& e : TakeJournal())
            if (e.rfind("zone:", 0) == 0 && (e.find("enter") != std::string::npos || e.find("exit") != std::string::npos))
                events.push_back(e);
        EXPECT_EQ(events, c.afterTurn);
    }
}

TEST(Physics, SolidContactsReachBothSidesAndPairSwitch) {
    World w;
    TakeJournal();
    auto* ground = w.CreateEntity("Ground");
    AddBox(ground, {20, 1}, false);
    ground->AddScript<Recorder>()->label = "ground";
    auto* box = w.CreateEntity("Box");
    box->SetLocalPosition({0, 2, 0});
    box->AddComponent<Body>(BodyType::Dynamic);
    auto* boxCol = AddBox(box, {1, 1}, false);
    box->AddScript<Recorder>()->label = "box";
    for (int i = 0; i < 60; ++i) w.Frame(0.02f);
    auto j = TakeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "box:contact Ground"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "ground:contact Box"), 1);
    EXPECT_NEAR(box->Position().y, 1.0f, 0.05f) << "rests on the ground";

    w.Physics().IgnoreCollision(boxCol, ground->GetComponent<Collider>());
    for (int i = 0; i < 30; ++i) w.Frame(0.02f);
    EXPECT_LT(box->Position().y, 0.0f) << "falls through once the pair is switched off";
}

TEST(Physics, OverlapCircleHonoursTheMaskAndReturnsEveryCollider) {
    World w;
    auto* enemy = w.CreateEntity("Enemy");
    enemy->SetLayer(8);
    AddBox(enemy, {1, 1}, false);
    AddBox(enemy, {0.5f, 0.5f}, true);  // two colliders of one enemy count twice
    auto* far = w.CreateEntity("Far");
    far->SetLayer(8);
    far->SetLocalPosition({5, 0, 0});
    AddBox(far, {1, 1}, false);
    auto* ground = w.CreateEntity("Ground");
    ground->SetLayer(6);
    AddBox(ground, {1, 1}, false);
    auto hits = w.Physics().OverlapCircle({0.4f, 0}, 0.5f, LayerMask::Of(8));
    EXPECT_EQ(hits.size(), 2u);
    for (auto* c : hits) EXPECT_EQ(&c->GetEntity(), enemy);
    EXPECT_EQ(w.Physics().OverlapCircle({0.4f, 0}, 0.5f, LayerMask::Of(6)).size(), 1u);
    EXPECT_TRUE(w.Physics().OverlapCircle({2.5f, 0}, 0.5f, LayerMask::Of(8)).empty());
}

// The yes-or-no query answers as the full one does: masks, a zone alone, a switched-off collider.
TEST(Physics, AnyOverlapCircleAnswersAsOverlapCircle) {
    World w;
    auto* solid = w.CreateEntity("Solid");
    solid->SetLayer(8);
    AddBox(solid, {1, 1}, false);
    auto* zone = w.CreateEntity("Zone");
    zone->SetLayer(9);
    zone->SetLocalPosition({5, 0, 0});
    AddBox(zone, {1, 1}, true);
    auto* off = w.CreateEntity("Off");
    off->SetLayer(8);
    off->SetLocalPosition({-5, 0, 0});
    AddBox(off, {1, 1}, false)->SetEnabled(false);
    w.Frame(0.02f);
    struct Case {
        const char* what;
        Vec2 center;
        LayerMask mask;
        bool hit;
    } cases[] = {
        {"a solid on the mask", {0.4f, 0}, LayerMask::Of(8), true},
        {"a solid off the mask", {0.4f, 0}, LayerMask::Of(9), false},
        {"a zone on the mask", {5.2f, 0}, LayerMask::Of(9), true},
        {"a zone off the mask", {5.2f, 0}, LayerMask::Of(8), false},
        {"a switched-off collider", {-5, 0}, LayerMask{~0u}, false},
        {"nothing near", {2.5f, 0}, LayerMask{~0u}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.Physics().AnyOverlapCircle(c.center, 0.5f, c.mask), c.hit) << c.what;
        EXPECT_EQ(!w.Physics().OverlapCircle(c.center, 0.5f, c.mask).empty(), c.hit) << c.what;
    }
}

TEST(Physics, TapReachesTheTopmostColliderUnderThePointer) {
    World w;
    TakeJournal();
    auto* back = w.CreateEntity("Back");
    AddBox(back, {4, 4}, false);
    back->AddScript<Recorder>()->label = "back";
    auto* front = w.CreateEntity("Front");
    AddBox(front, {1, 1}, true);
    front->AddScript<Recorder>()->label = "front";
    w.SetTapOrder([](Entity& e) { return e.Name() == "Front" ? 1.0f : 0.0f; });
    w.GetInput().PointerButton({0.2f, 0.2f}, true);  // no camera: screen is world
    w.Frame(0.02f);
    auto j = TakeJournal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "front:tapped"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "back:tapped"), 0);
}

// The debug overlay's outlines: each collider's in world points and with its kind (a solid of
// its own is static, one on a body moves, a zone is a zone), and none of a collider once gone.
TEST(Physics, OutlinesShowEveryColliderWhereItStandsAndNoneOnceGone) {
    World w;
    w.Physics().SetGravity({0, 0});
    auto* wall = w.CreateEntity("Wall");
    wall->SetLocalPosition({3, 0, 0});
    AddBox(wall, {2, 1}, false);
    auto* ball = w.CreateEntity("Ball");
    ball->SetLocalPosition({0, 5, 0});
    ball->AddComponent<Body>(BodyType::Dynamic);
    auto* round = ball->AddComponent<Collider>();
    round->shape = ShapeKind::Circle;
    round->radius = 0.5f;
    auto* zone = w.CreateEntity("Zone");
    zone->SetLocalPosition({-4, 0, 0});
    zone->SetRotation({0, 0, 90});  // a turned zone: 2 wide and 1 high becomes 1 wide and 2 high
    AddBox(zone, {2, 1}, true);
    w.Frame(0.02f);

    using Kind = PhysicsRooms::OutlineKind;
    struct Seen {
        Kind kind;
        Vec2 lower, upper;
        int count;
    };
    auto outlines = [&w] {
        std::vector<Seen> out;
        PhysicsRooms::ForEachShapeOutline(w.Physics(), [&out](const Vec2* p, int n, Kind kind) {
            Seen s{kind, p[0], p[0], n};
            for (int i = 1; i < n; ++i) {
                s.lower = {std::min(s.lower.x, p[i].x), std::min(s.lower.y, p[i].y)};
                s.upper = {std::max(s.upper.x, p[i].x), std::max(s.upper.y, p[i].y)};
            }
            out.push_back(s);
        });
        return out;
    };
    const struct {
        Kind kind;
        Vec2 lower, upper;
    } expected[] = {
        {Kind::StaticSolid, {2, -0.5f}, {4, 0.5f}},
        {Kind::MovingSolid, {-0.5f, 4.5f}, {0.5f, 5.5f}},
        {Kind::Zone, {-4.5f, -1}, {-3.5f, 1}},
    };
    auto seen = outlines();
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& e : expected) {
        auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.kind == e.kind; });
        ASSERT_NE(it, seen.end()) << "an outline of kind " << static_cast<int>(e.kind);
        EXPECT_GE(it->count, 4);
        EXPECT_NEAR(it->lower.x, e.lower.x, 0.02f) << static_cast<int>(e.kind);
        EXPECT_NEAR(it->lower.y, e.lower.y, 0.02f) << static_cast<int>(e.kind);
        EXPECT_NEAR(it->upper.x, e.upper.x, 0.02f) << static_cast<int>(e.kind);
        EXPECT_NEAR(it->upper.y, e.upper.y, 0.02f) << static_cast<int>(e.kind);
    }

    w.Destroy(ball);
    w.Destroy(zone);
    w.Frame(0.02f);
    seen = outlines();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::StaticSolid);
}

// A body is put where a script moved its entity before the next step; one moved and then
// destroyed or deactivated after the step, in the same frame, leaves the others to follow theirs.
TEST(Physics, BodiesFollowTheEntitiesScriptsMoved) {
    struct Late : Script {
        std::function<void()> once;
        void OnFrame() override {
            if (once) std::exchange(once, nullptr)();
        }
    };
    World w;
    w.Physics().SetGravity({0, 0});
    std::vector<Entity*> e;
    for (int i = 0; i < 4; ++i) {
        e.push_back(w.CreateEntity("Box" + std::to_string(i)));
        e.back()->SetLocalPosition({i * 10.0f, 0, 0});
        e.back()->AddComponent<Body>(BodyType::Dynamic);
        AddBox(e.back(), {1, 1}, false);
    }
    auto* late = w.CreateEntity("Late")->AddScript<Late>();
    w.Frame(0.02f);
    Ref<Entity> gone = e[1];
    late->once = [&] {
        e[1]->SetPosition({50, 50, 0});
        e[1]->Destroy();
        e[2]->SetPosition({25, 3, 0});
        e[2]->SetActive(false);
        e[3]->SetPosition({35, 3, 0});
    };
    w.Frame(0.02f);
    e[0]->SetPosition({5, 3, 0});
    w.Frame(0.02f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(e[0]->Position(), (Vec3{5, 3, 0})) << "its body was put there before the step";
    EXPECT_EQ(e[3]->Position(), (Vec3{35, 3, 0})) << "moved after a step: there before the next";
    EXPECT_FALSE(w.Physics().OverlapPoint({5, 3}).empty());
    EXPECT_FALSE(w.Physics().OverlapPoint({35, 3}).empty());
    EXPECT_TRUE(w.Physics().OverlapPoint({50, 50}).empty());
    e[2]->SetActive(true);
    w.Frame(0.02f);
    EXPECT_EQ(e[2]->Position(), (Vec3{25, 3, 0}));
    EXPECT_FALSE(w.Physics().OverlapPoint({25, 3}).empty());
}

// A body that physics does not turn still turns with its entity when a script turns it in the
// plane (a tall box laid along the ground); a half turn about y mirrors, it does not lay it down.
TEST(Physics, AFixedRotationBodyTurnedByAScriptTurnsItsColliderAndAMirrorDoesNot) {
    struct Case {
        const char* what;
        Vec3 rotation;
        bool lying;
    } cases[] = {{"a quarter turn in the plane", {0, 0, 90}, true}, {"a half turn about y", {0, 180, 0}, false}};
    for (const Case& c : cases) {
        World w;
        w.Physics().SetGravity({0, 0});
        auto* e = w.CreateEntity("Bolt");
        e->AddComponent<Body>(BodyType::Dynamic)->SetFixedRotation(true);
        AddBox(e, {0.4f, 2}, true);
        w.Frame(0.02f);  // built standing
        e->SetRotation(c.rotation);
        w.Frame(0.02f);
        EXPECT_EQ(!w.Physics().OverlapPoint({0.8f, 0}).empty(), c.lying) << c.what;
        EXPECT_EQ(!w.Physics().OverlapPoint({0, 0.8f}).empty(), !c.lying) << c.what;
    }
}

// A character mirrored by a half turn about y after it was made (the demon turning to face
// left) keeps its shape where it was: above its feet, not turned under the ground.
TEST(Physics, AMirrorByAHalfTurnKeepsAnOffsetShapeInPlace) {
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic}) {
        World w;
        w.Physics().SetGravity({0, 0});
        auto* e = w.CreateEntity("Demon");
        e->AddComponent<Body>(type)->SetFixedRotation(true);
        Collider* shape = AddBox(e, {0.8f, 2}, false);
        shape->offset = {0, 1};
        w.Frame(0.02f);
        e->SetRotation({0, 180, 0});
        w.Frame(0.02f);
        EXPECT_FALSE(w.Physics().OverlapPoint({0, 1.5f}).empty()) << static_cast<int>(type);
        EXPECT_TRUE(w.Physics().OverlapPoint({0, -1.5f}).empty()) << static_cast<int>(type);
        EXPECT_FALSE(w.Physics().OverlapCircle({0.3f, 1}, 0.2f, LayerMask{~0u}).empty());
    }
}

}  // namespace
}  // namespace draug::test
