// Parallax layers against camera moves (follow and shake), and the endless drift.
#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/World.h"
#include "presentation/MoveBackground.h"
#include "presentation/ParallaxBackground.h"
#include "presentation/ScreenShakeScript.h"
#include "render/Camera.h"

namespace draug::game::test {
namespace {

constexpr float kFrame = 0.02f;

struct Backdrop {
    World w;
    Entity* camera = w.CreateEntity("Main Camera");
    Backdrop() {
        camera->SetLocalPosition({0, 0, -10});
        camera->AddComponent<Camera>();
    }
    Entity* Layer(Vec2 multiplier, Vec3 at) {
        Entity* e = w.CreateEntity("Layer");
        e->SetLocalPosition(at);
        e->AddScript<ParallaxBackground>()->SetParallaxEffectMultiplier(multiplier);
        return e;
    }
    void Frame() { w.Frame(kFrame); }
};

TEST(ParallaxBackground, FollowsTheShareOfEachCameraMovePerAxis) {
    struct Case {
        Vec2 multiplier;
        Vec3 afterMoves;  // the layer after the camera went (3, 2), then (-1, 4) more
    } cases[] = {
        {{0, 0}, {5, 1, 7}},          // fixed in the world
        {{1, 1}, {5 + 2, 1 + 6, 7}},  // fixed on the screen
        {{0.5f, 0}, {5 + 1, 1, 7}},   // half of x, none of y
        {{0.25f, 0.5f}, {5.5f, 4, 7}},
    };
    for (const Case& c : cases) {
        Backdrop b;
        Entity* layer = b.Layer(c.multiplier, {5, 1, 7});
        b.Frame();  // begins with the camera where it is: no jump
        EXPECT_EQ(layer->Position(), (Vec3{5, 1, 7}));
        const Vec3 onScreen = layer->Position() - b.camera->Position();
        b.camera->SetPosition(b.camera->Position() + Vec3{3, 2, 0});
        b.Frame();
        b.camera->SetPosition(b.camera->Position() + Vec3{-1, 4, 0});
        b.Frame();
        b.Frame();  // a still camera moves nothing
        const Vec3 p = layer->Position();
        EXPECT_NEAR(p.x, c.afterMoves.x, 1e-5f) << c.multiplier.x;
        EXPECT_NEAR(p.y, c.afterMoves.y, 1e-5f) << c.multiplier.y;
        EXPECT_EQ(p.z, 7) << "z is never touched";
        if (c.multiplier.x == 1 && c.multiplier.y == 1) {
            const Vec3 now = p - b.camera->Position();
            EXPECT_NEAR(now.x, onScreen.x, 1e-5f);
            EXPECT_NEAR(now.y, onScreen.y, 1e-5f);
        }
    }
}

// The shake moves the camera in its late hook; whichever of the two late hooks runs first,
// every shake offset reaches the layer scaled, and the layer ends where the camera's total
// move says once the shake is over.
TEST(ParallaxBackground, CameraShakeMovesLayersScaled) {
    for (bool shakeFirst : {true, false}) {
        Backdrop b;
        Random::Seed(3);
        ScreenShakeScript* shake = nullptr;
        if (shakeFirst) shake = b.camera->AddScript<ScreenShakeScript>();
        Entity* half = b.Layer({0.5f, 0.5f}, {0, 0, 0});
        Entity* fixed = b.Layer({0, 0}, {1, 1, 0});
        if (!shakeFirst) shake = b.camera->AddScript<ScreenShakeScript>();
        b.Frame();
        shake->StartShake(0.2f, 4);
        bool moved = false;
        for (int i = 0; i < 15; ++i) {
            b.Frame();
            moved = moved || half->Position().x != 0;
        }
        b.Frame();  // a frame after the shake: a late reader has caught up
        EXPECT_TRUE(moved) << "shake first " << shakeFirst;
        const Vec3 cam = b.camera->Position();
        EXPECT_NE(cam.x, 0);
        EXPECT_NEAR(half->Position().x, cam.x * 0.5f, 1e-4f);
        EXPECT_NEAR(half->Position().y, cam.y * 0.5f, 1e-4f);
        EXPECT_EQ(fixed->Position(), (Vec3{1, 1, 0}));
    }
}

TEST(ParallaxBackground, WithoutACameraStaysPut) {
    World w;
    Entity* layer = w.CreateEntity("Layer");
    layer->SetLocalPosition({2, 3, 0});
    layer->AddScript<ParallaxBackground>()->SetParallaxEffectMultiplier({1, 1});
    for (int i = 0; i < 3; ++i) w.Frame(kFrame);
    EXPECT_EQ(layer->Position(), (Vec3{2, 3, 0}));
}

struct Drift {
    World w;
    Entity* layer = w.CreateEntity("Clouds");
    MoveBackground* drift = layer->AddScript<MoveBackground>();
    Drift(float speed, float destination, float origin, float startX) {
        drift->speed = speed;
        drift->PontoDeDestino = destination;
        drift->PontoOriginal = origin;
        layer->SetLocalPosition({startX, 3, 2});
    }
};

TEST(MoveBackground, DriftsAtItsSpeedAndJumpsBackInTheFrameItReachesTheDestination) {
    // Steps of 1/16 s keep every x exact, so "reaches -20" is not left to rounding.
    Drift d(-1, -20, 20, -19.75f);
    for (int i = 0; i < 3; ++i) d.w.Frame(0.0625f);
    EXPECT_EQ(d.layer->Position(), (Vec3{-19.9375f, 3, 2}));
    d.w.Frame(0.0625f);  // -20: at the destination
    EXPECT_EQ(d.layer->Position(), (Vec3{20, 3, 2})) << "the overshoot is dropped, y and z kept";
    d.w.Frame(0.0625f);
    EXPECT_EQ(d.layer->Position().x, 19.9375f);
}

TEST(MoveBackground, StandsStillWhilePausedAndSlowsInTheHitStop) {
    Drift d(-2, -50, 50, 0);
    d.w.Frame(0.1f);  // begins
    const float x0 = d.layer->Position().x;
    d.w.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) d.w.Frame(0.1f);
    EXPECT_EQ(d.layer->Position().x, x0);
    d.w.SetTimeScale(0.1f);
    d.w.Frame(0.1f);
    EXPECT_NEAR(d.layer->Position().x, x0 - 0.02f, 1e-5f);
}

TEST(MoveBackground, AStartAtOrBelowTheDestinationGoesToTheReturnPointInTheFirstFrame) {
    for (float start : {-20.0f, -30.0f}) {
        Drift d(0, -20, 20, start);
        d.w.Frame(kFrame);
        d.w.Frame(kFrame);
        EXPECT_EQ(d.layer->Position().x, 20) << start;
    }
}

}  // namespace
}  // namespace draug::game::test
