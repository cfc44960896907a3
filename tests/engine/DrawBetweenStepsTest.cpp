// Drawing between the physics steps: at 60 frames a second over 50 steps a second, a body
// moving evenly must be drawn moving evenly (the clamp of a frame's time and the cap on its
// steps are tested with the frame, in LifecycleTest).
#include <gtest/gtest.h>

#include "core/World.h"
#include "physics/Physics.h"

namespace draug::test {
namespace {

struct Mover {
    World w;
    Entity* e = nullptr;
    explicit Mover(float speed) {
        w.Physics().SetGravity({0, 0});
        e = w.CreateEntity("Mover");
        e->AddComponent<Body>(BodyType::Dynamic)->SetVelocity({speed, 0});
        e->AddComponent<Collider>();
    }
    float Drawn() const { return e->Position().x + w.DrawOffset(*e).x; }
};

TEST(DrawBetweenSteps, EvenMotionIsDrawnEvenlyAtSixtyFrames) {
    Mover m(3);
    for (int i = 0; i < 6; ++i) m.w.Frame(1.0f / 60);
    bool stood = false;
    float drawn = m.Drawn(), raw = m.e->Position().x;
    for (int i = 0; i < 24; ++i) {
        m.w.Frame(1.0f / 60);
        EXPECT_NEAR(m.Drawn() - drawn, 3.0f / 60, 1e-3f) << "frame " << i;
        stood |= m.e->Position().x == raw;  // the steps alone: one frame in six without a step
        drawn = m.Drawn();
        raw = m.e->Position().x;
    }
    EXPECT_TRUE(stood) << "the body itself moves only with the steps";
}

TEST(DrawBetweenSteps, AJumpIsNotDrawnAsMotionNorAMoveOutsideTheSteps) {
    Mover m(0);
    for (int i = 0; i < 3; ++i) m.w.Frame(1.0f / 60);
    struct Teleport : Script {
        bool armed = true;
        void OnPhysicsStep() override {
            if (armed) GetEntity().SetPosition({50, 0, 0});
            armed = false;
        }
    };
    m.e->AddScript<Teleport>();
    m.w.Frame(1.0f / 60);  // begins the script
    m.w.Frame(0.02f);
    EXPECT_FLOAT_EQ(m.e->Position().x, 50);
    EXPECT_FLOAT_EQ(m.Drawn(), 50) << "a teleport is drawn where it lands";
    m.e->SetPosition({60, 0, 0});
    EXPECT_FLOAT_EQ(m.Drawn(), 60) << "moved by a script after the steps: drawn where it is";
}

}  // namespace
}  // namespace draug::test
