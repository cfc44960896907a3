// The shared random generator's ranges and seeding, and the camera's conversions.
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"
#include "core/World.h"
#include "render/Camera.h"

namespace draug::test {
namespace {

// Samples the shared random generator and converts points through a camera, checking the results
// against exact or bounding values. The generator is reached through static calls, so its state
// outlives a single draw; seeding first makes the sequence and the draw count repeatable.
TEST(Random, IntegerRangesExcludeTheTopFloatRangesStayInsideAndASeedReplays) {
    Random::Seed(42);
    std::set<int> seen;
    // The set drops repeats, so 1000 draws pass only if 1 and 2 both turn up and 3 never does.
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2})) << "1 to 3 gives 1 or 2";
    EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
    EXPECT_EQ(Random::Range(0.5f, 0.5f), 0.5f);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-0.1f, 0.1f);
        ASSERT_GE(f, -0.1f);
        ASSERT_LE(f, 0.1f);
    }
    // Empty ranges count as draws too: 1000 + 1 + 1 + 1000.
    EXPECT_EQ(Random::Draws(), 2002u);

    std::vector<float> a, b;
    Random::Seed(7);
    for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0.0f, 10.0f));
    Random::Seed(7);
    for (int i = 0; i < 5; ++i) b.push_back(Random::Range(0.0f, 10.0f));
    EXPECT_EQ(a, b);
}

TEST(Camera, WorldToScreenAndBack) {
    World w;
    auto* e = w.CreateEntity("Main Camera");
    e->SetLocalPosition({3, 1, -10});
    auto* cam = e->AddComponent<Camera>();
    cam->halfHeight = 5;
    EXPECT_EQ(cam->WorldToScreen({3, 1, 0}), (Vec2{640, 360})) << "the camera's position is the screen's centre";
    Vec2 top = cam->WorldToScreen({3, 6, 0});
    EXPECT_NEAR(top.y, 0, 1e-3) << "half-height 5 above the centre is the top edge, y down on screen";
    // Vertically 360 pixels cover 5 units, 72 each, so y = 4 lands at 360 - 3 * 72 = 144 and must
    // come back as 4.
    for (Vec3 p : {Vec3{-5.5f, -3.2f, 0}, Vec3{12, 4, 0}, Vec3{3.25f, 1.75f, 0}}) {
        Vec2 back = cam->ScreenToWorld(cam->WorldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
    }
    EXPECT_EQ(w.MainCamera(), cam);
}

}  // namespace
}  // namespace draug::test
