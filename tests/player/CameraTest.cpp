// The camera's follow and limits, and the screen shake.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Random.h"
#include "core/World.h"
#include "presentation/CameraFocus.h"
#include "presentation/CameraFollow.h"
#include "render/Camera.h"
#include "presentation/ScreenShakeScript.h"

namespace draug::game::test {
namespace {

constexpr float kFrame = 0.02f;

struct CameraRig {
    World w;
    Entity* camera = w.CreateEntity("Main Camera");
    Entity* player = w.CreateEntity("Player");
    Entity* leftBottom = w.CreateEntity("CameraLeftBottom");
    Entity* rightTop = w.CreateEntity("CameraRightTop");
    CameraFollow* follow = camera->AddScript<CameraFollow>();
    CameraRig() {
        follow->player = player;
        follow->offset = {0, 1.5f, -10};
        leftBottom->SetLocalPosition({-100, -100, 0});
        rightTop->SetLocalPosition({100, 100, 0});
        follow->cameraXLeftYBottomLimit = leftBottom;
        follow->cameraXRightYTopLimit = rightTop;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Frame(kFrame);
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraFollow, ClosesFourPercentPerStepAndSettlesOnThePlayerPlusOffset) {
    CameraRig r;
    r.player->SetLocalPosition({3, 1, 0});
    r.Frames(1);
    ExpectNear(r.camera->Position(), Vec3{3, 2.5f, -10} * 0.04f, 1e-5f);
    // Paused: no physics steps, no follow.
    r.w.SetTimeScale(0);
    Vec3 held = r.camera->Position();
    r.Frames(10);
    EXPECT_EQ(r.camera->Position(), held);
    r.w.SetTimeScale(1);
    r.Frames(400);
    ExpectNear(r.camera->Position(), {3, 2.5f, -10}, 1e-3f);
}

// Each limit test works on what the one before it left, right before left and top before
// bottom: with crossed markers the left and bottom ones win.
TEST(CameraFollow, LimitsApplyInOrder) {
    struct Case {
        const char* name;
        Vec3 camera, leftBottom, rightTop, expected;
    };
    const Case cases[] = {
        {"past the right", {5, 0, -10}, {-2, -1, 0}, {2, 1, 0}, {2, 0, -10}},
        {"past the left and the top", {-5, 3, -10}, {-2, -1, 0}, {2, 1, 0}, {-2, 1, -10}},
        {"below the bottom", {0, -4, -10}, {-2, -1, 0}, {2, 1, 0}, {0, -1, -10}},
        {"crossed markers", {0, 0, -10}, {3, 2, 0}, {1, -2, 0}, {3, 2, -10}},
        {"crossed markers, far out", {5, 5, -10}, {3, 2, 0}, {1, -2, 0}, {3, 2, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig r;
        r.follow->smoothing = 0;  // limits only
        r.camera->SetLocalPosition(c.camera);
        r.leftBottom->SetLocalPosition(c.leftBottom);
        r.rightTop->SetLocalPosition(c.rightTop);
        r.Frames(1);
        EXPECT_EQ(r.camera->Position(), c.expected);
    }
}

// The markers frame a 16:9 view; on other screens the view's edges stop where that view's
// would, and a view wider than the whole arena stays in its middle.
TEST(CameraFollow, LimitsFollowTheScreensShape) {
    struct Case {
        const char* name;
        Vec2 screen;
        float left, right;       // the markers' x
        float atRight, atLeft;   // where the camera stops, pushed far right and far left
    } cases[] = {
        {"16:9", {1280, 720}, -10, 10, 10, -10},
        {"20:9 phone", {1600, 720}, -10, 10, 10 - 20.0f / 9, -10 + 20.0f / 9},
        {"4:3 tablet", {960, 720}, -10, 10, 10 + 20.0f / 9, -10 - 20.0f / 9},
        {"an arena narrower than the view", {1600, 720}, -1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig r;
        r.camera->AddComponent<Camera>()->halfHeight = 5;
        r.w.SetScreenSize(c.screen);
        r.follow->smoothing = 0;
        r.leftBottom->SetLocalPosition({c.left, -100, 0});
        r.rightTop->SetLocalPosition({c.right, 100, 0});
        r.camera->SetLocalPosition({50, 0, -10});
        r.Frames(1);
        EXPECT_NEAR(r.camera->Position().x, c.atRight, 1e-4f);
        float halfWidth = 5 * c.screen.x / c.screen.y;
        if (c.left < -5) {
            EXPECT_NEAR(r.camera->Position().x + halfWidth, c.right + 5 * 16.0f / 9, 1e-4f) << "the edge a 16:9 view reaches";
        }
        r.camera->SetLocalPosition({-50, 0, -10});
        r.Frames(1);
        EXPECT_NEAR(r.camera->Position().x, c.atLeft, 1e-4f);
    }
}

// A boss is kept wholly in view while the player can be too; when both do not fit, a camera
// that may draw back does, keeping the ground line where it stands on the screen, and one that
// may not keeps the player; a boss that leaps high draws it back too, and a boss gone lets it
// come in again.
TEST(CameraFollow, KeepsAFocusInViewBesideThePlayer) {
    struct Case {
        const char* name;
        float playerX, focusY, maxHalfHeight;
        float x, halfHeight;  // where the camera settles
    } cases[] = {
        {"both in view already", 3, -3.2f, 8, 3, 5},
        {"the boss's far side at the view's edge", 0, -3.2f, 8, 2.1111f, 5},
        {"too far apart: drawn back", -9, -3.2f, 8, 0.5f, 5.90625f},
        {"too far apart, not allowed to draw back: the player wins", -9, -3.2f, 0, -1.1111f, 5},
        {"a leap above the HUD's line: drawn back", 5, 3, 8, 5, 6.6129f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig r;
        auto* cam = r.camera->AddComponent<Camera>();
        cam->halfHeight = 5;
        r.w.SetScreenSize({1280, 720});
        r.camera->SetLocalPosition({0, 0, -10});
        r.leftBottom->SetLocalPosition({-100, 0, 0});
        r.rightTop->SetLocalPosition({100, 0, 0});
        r.follow->offset = {0, 0, -10};
        r.follow->smoothing = 50;  // the whole way every step
        r.follow->maxHalfHeight = c.maxHalfHeight;
        r.follow->groundLine = -3.2f;
        r.player->SetLocalPosition({c.playerX, -3.2f, 0});
        Entity* boss = r.w.CreateEntity("Boss");
        boss->SetLocalPosition({9, c.focusY, 0});
        auto* focus = boss->AddScript<CameraFocus>();
        focus->halfWidth = 2;
        focus->height = 2;
        r.Frames(20);
        EXPECT_NEAR(r.camera->Position().x, c.x, 1e-3f);
        EXPECT_NEAR(cam->halfHeight, c.halfHeight, 1e-3f);
        if (c.maxHalfHeight > 0) {
            // The ground line keeps its height on the screen: 360 + 3.2 / 5 x 360 pixels down.
            EXPECT_NEAR(cam->WorldToScreen({0, -3.2f, 0}).y, 590.4f, 0.05f);
        }
        r.w.Destroy(boss);
        r.Frames(20);
        EXPECT_NEAR(cam->halfHeight, 5, 1e-3f) << "the boss gone";
        EXPECT_NEAR(r.camera->Position().x, c.playerX, 1e-3f);
    }
}

TEST(CameraFollow, StopsAtTheRightMarkerWhileThePlayerWalksOn) {
    CameraRig r;
    r.rightTop->SetLocalPosition({4, 100, 0});
    for (int i = 0; i < 300; ++i) {
        r.player->SetLocalPosition({i * 0.05f, 0, 0});
        r.Frames(1);
        ASSERT_LE(r.camera->Position().x, 4.0f);
    }
    EXPECT_FLOAT_EQ(r.camera->Position().x, 4);
    EXPECT_NEAR(r.camera->Position().y, 1.5f, 1e-3f);
}

struct ShakeRig {
    World w;
    Entity* camera = w.CreateEntity("Main Camera");
    ScreenShakeScript* shake = camera->AddScript<ScreenShakeScript>();
    ShakeRig() {
        camera->SetLocalPosition({0, 0, -10});
        w.Frame(kFrame);  // begun
    }
    // Frames until the camera stops moving; checks every jolt against `power`.
    int FramesMoving(float power) {
        int moving = 0;
        for (int i = 0; i < 200; ++i) {
            Vec3 before = camera->Position();
            w.Frame(kFrame);
            Vec3 d = camera->Position() - before;
            if (d == Vec3{}) break;
            ++moving;
            EXPECT_LE(std::fabs(d.x), 0.1f * power + 1e-6f);
            EXPECT_LE(std::fabs(d.y), 0.1f * power + 1e-6f);
            EXPECT_EQ(d.z, 0);
        }
        return moving;
    }
};

TEST(ScreenShake, JoltsFromTheEffectsOwnStreamForTheShakesLength) {
    ShakeRig r;
    Random::Seed(7);
    r.shake->StartShake(0.3f, 0.9f);
    Vec3 start = r.camera->Position();
    r.w.Frame(kFrame);
    EXPECT_EQ(Random::Draws(), 0u) << "the game's own stream is left as it was";
    // The first jolt: dx then dy, each a draw in [-0.1, 0.1] times the power.
    Random::Seed(7);
    float dx = Random::EffectRange(-0.1f, 0.1f) * 0.9f;
    float dy = Random::EffectRange(-0.1f, 0.1f) * 0.9f;
    ExpectNear(r.camera->Position(), start + Vec3{dx, dy, 0}, 1e-6f);
    Random::Seed(8);
    int more = r.FramesMoving(0.9f);
    // 0.3 s of game time at 0.02 s a frame (one frame more if the float sum falls short).
    EXPECT_GE(1 + more, 15);
    EXPECT_LE(1 + more, 16);
}

TEST(ScreenShake, ASecondShakeReplacesTheFirst) {
    ShakeRig r;
    r.shake->StartShake(1.0f, 0.5f);
    for (int i = 0; i < 5; ++i) r.w.Frame(kFrame);
    r.shake->StartShake(0.1f, 0.2f);
    int moving = r.FramesMoving(0.2f);
    EXPECT_GE(moving, 5);
    EXPECT_LE(moving, 6);
}

TEST(ScreenShake, LastsLongerInRealTimeWhenTheGameIsSlowed) {
    ShakeRig r;
    r.w.SetTimeScale(0.1f);
    r.shake->StartShake(0.04f, 0.4f);
    int moving = r.FramesMoving(0.4f);
    EXPECT_GE(moving, 20);
    EXPECT_LE(moving, 21);
}

TEST(ScreenShake, StandsStillWhilePausedAndGoesOnAfter) {
    ShakeRig r;
    r.shake->StartShake(0.1f, 0.5f);
    for (int i = 0; i < 2; ++i) r.w.Frame(kFrame);
    r.w.SetTimeScale(0);
    const Vec3 paused = r.camera->Position();
    for (int i = 0; i < 30; ++i) r.w.Frame(kFrame);
    EXPECT_EQ(r.camera->Position(), paused) << "no jolt behind the pause menu";
    r.w.SetTimeScale(1);
    int moving = r.FramesMoving(0.5f);
    EXPECT_GE(moving, 3) << "the rest of the shake after the pause";
    EXPECT_LE(moving, 4);
}

}  // namespace
}  // namespace draug::game::test
