// Drawing between the physics steps: at 60 frames a second over 50 steps a second, a body
// moving evenly must be drawn moving evenly, and what did not move with the steps is drawn
// where it is (the clamp of a frame's time and the cap on its steps are tested with the frame,
// in LifecycleTest).
#include <gtest/gtest.h>

#include <functional>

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

// Frames of exactly one step each: every frame ends right after a step, where a body is drawn
// a whole step back (at 3 units a second, 0.06). What was not moved by the step is drawn where
// it is; a child is drawn with its root's offset.
TEST(DrawBetweenSteps, RightAfterAStepEachIsDrawnWhereItShouldBe) {
    // Moves the entity once, by `by`, in the step or in the frame after the steps.
    struct Shift : Script {
        float by = 0;
        bool inStep = false, done = false;
        void Go() {
            if (done) return;
            done = true;
            Vec3 p = GetEntity().Position();
            GetEntity().SetPosition({p.x + by, p.y, 0});
        }
        void OnPhysicsStep() override {
            if (inStep) Go();
        }
        void OnFrame() override {
            if (!inStep) Go();
        }
    };
    struct Case {
        const char* what;
        std::function<Entity*(Mover&)> arm;  // gives what is looked at
        float drawnOffset;
    } cases[] = {
        {"moving evenly: one step back", [](Mover& m) { return m.e; }, -0.06f},
        {"moved after the steps: where it is",
         [](Mover& m) {
             auto* s = m.e->AddScript<Shift>();
             s->by = 0.5f;
             return m.e;
         },
         0},
        {"teleported in a step: where it lands, not sliding there",
         [](Mover& m) {
             auto* s = m.e->AddScript<Shift>();
             s->by = 5;
             s->inStep = true;
             return m.e;
         },
         0},
        {"a child sprite: with its parent's offset",
         [](Mover& m) {
             Entity* child = m.w.CreateEntity("Sprite", m.e);
             child->SetLocalPosition({1, 0.5f, 0});
             return child;
         },
         -0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mover m(3);
        for (int i = 0; i < 3; ++i) m.w.Frame(0.02f);
        Entity* seen = c.arm(m);
        m.w.Frame(0.02f);
        EXPECT_NEAR(m.w.StepFraction(), 0, 1e-4f) << "the frame ends right after its step";
        EXPECT_NEAR(m.w.DrawOffset(*seen).x, c.drawnOffset, 1e-4f);
        EXPECT_EQ(m.w.DrawOffset(*seen).y, 0);
    }
}

}  // namespace
}  // namespace draug::test
