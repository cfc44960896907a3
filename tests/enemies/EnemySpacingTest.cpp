// Enemies on foot that pass through each other physically (as in the battle) are still kept
// apart: the one behind queues, a crowd spreads instead of standing on one spot.
#include "Arena.h"
#include "enemies/common/EnemySpacing.h"

namespace draug::game::test {
namespace {

// The arena with the battle's rule: the layer Enemies does not meet itself, and the spacing
// keeps its bodies `gap` apart instead (when `spaced`).
void BattleRules(Arena& a, bool spaced, float gap = 0) {
    a.w.Physics().SetLayerCollision(8, 8, false);
    if (!spaced) return;
    auto* spacing = a.w.CreateEntity("EnemySpacing")->AddScript<EnemySpacing>();
    spacing->gap = gap;
    spacing->strength = 1;
}

// Two draugs walk toward -x at the player, 1.2 apart; the first stops to swing at the player,
// the second comes up behind it and waits there, its box 0.1 from the first's (0.8 wide).
TEST(EnemySpacing, TheDraugBehindQueuesBehindTheOneThatStoppedAtThePlayer) {
    Arena a;
    BattleRules(a, true, 0.1f);
    a.MovePlayer(-3.5f);
    Entity* front = a.Draug(0);
    Entity* back = a.Draug(1.2f);
    float closest = 10;
    bool swung = false;
    for (double t = 0; t < 8; t += kFrame) {
        a.Frame();
        closest = std::min(closest, back->Position().x - front->Position().x);
        swung = swung || front->GetScript<DraugController>()->attacking;
    }
    EXPECT_TRUE(swung) << "the first draug reached the player";
    EXPECT_GT(closest, 0.89f) << "the second draug walked into the first";
    EXPECT_LT(back->Position().x - front->Position().x, 0.95f) << "the second draug came up behind the first";
    EXPECT_EQ(a.Errors(), 0);
}

// Five draugs dropped on one spot stand side by side a second later: on the ground, each
// box clear of its neighbours', wherever the spacing is; without it they stay heaped.
TEST(EnemySpacing, ACrowdOnOneSpotSpreadsSideBySide) {
    struct Case {
        bool spaced;
        float narrowest;  // the least distance of neighbours' centres, at least
    } cases[] = {{true, 0.79f}, {false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spaced);
        Arena a;
        BattleRules(a, c.spaced);
        std::vector<Entity*> crowd;
        for (int i = 0; i < 5; ++i) crowd.push_back(a.Draug(2));
        a.Run(1.0);  // still spawning: none walks yet
        std::vector<float> xs;
        for (Entity* d : crowd) {
            xs.push_back(d->Position().x);
            EXPECT_NEAR(d->Position().y, kGroundTop, 0.05f) << "every draug stands on the ground";
        }
        std::sort(xs.begin(), xs.end());
        float narrowest = 10;
        for (size_t i = 0; i + 1 < xs.size(); ++i) narrowest = std::min(narrowest, xs[i + 1] - xs[i]);
        if (c.spaced) {
            EXPECT_GT(narrowest, c.narrowest);
            float sum = 0;
            for (float x : xs) sum += x;
            EXPECT_NEAR(sum / 5, 2, 0.01f) << "pushed apart alike, they stay about the spot";
        } else {
            EXPECT_LT(narrowest, 0.01f) << "without the spacing they stand inside each other";
        }
    }
}

// A solid shape on the layer with no body (a boss that stands where it is) is not moved: a
// draug dropped half into it is pushed out all the way on its own side.
TEST(EnemySpacing, AShapeWithNoBodyStaysAndTheDraugIsPushedOffIt) {
    Arena a;
    BattleRules(a, true, 0.1f);
    Entity* post = a.w.CreateEntity("Post");
    post->SetLayer(8);
    post->SetLocalPosition({3, kGroundTop, 0});
    auto* shape = post->AddComponent<Collider>();
    shape->size = {2, 5};
    shape->offset = {0, 2.5f};
    Entity* d = a.Draug(2.5f);
    a.Run(0.5);  // still spawning: it does not walk
    EXPECT_EQ(post->Position().x, 3);
    EXPECT_NEAR(d->Position().x, 1.5f, 0.01f) << "half the post's width, the draug's and the gap left of its centre";
}

}  // namespace
}  // namespace draug::game::test
