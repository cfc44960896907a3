// Walking, jumping, the jump cut, steering in the air, crouching and the dodge roll.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "PlayerWorld.h"
#include "content/Content.h"

namespace draug::game::test {
namespace {

constexpr float kGravityStep = -9.81f * 3 * kFrame;  // one step of gravity at scale 3

void HoldRight(Input& in) { in.KeyEvent(Key::Right, true); }

TEST(PlayerMovement, WalksAtMoveSpeedAndTurnsWithTheInput) {
    PlayerWorld p;
    p.Settle();
    EXPECT_NEAR(p.body->Mass(), 1.0f, 0.05f);
    p.Frame(HoldRight);
    p.Frames(3);
    EXPECT_FLOAT_EQ(p.Velocity().x, 5);
    EXPECT_GT(p.player->LocalScale().x, 0);
    p.Frame([](Input& in) {
        in.KeyEvent(Key::Right, false);
        in.KeyEvent(Key::Left, true);
    });
    p.Frames(2);
    EXPECT_FLOAT_EQ(p.Velocity().x, -5);
    EXPECT_EQ(p.player->LocalScale(), (Vec3{-0.5f, 0.5f, 0.5f}));
    p.Frame([](Input& in) { in.KeyEvent(Key::Left, false); });
    p.Frames(2);
    EXPECT_FLOAT_EQ(p.Velocity().x, 0);
    EXPECT_EQ(p.player->LocalScale().x, -0.5f) << "no input keeps the facing";
}

TEST(PlayerMovement, SpeedParameterShowsTheSpeedOfTheFrameBefore) {
    PlayerWorld p;
    p.Settle();
    p.Frame(HoldRight);
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 0) << "the press is only seen next frame";
    p.Frame();
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 5);
    p.Frame([](Input& in) { in.KeyEvent(Key::Right, false); });
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 5);
    p.Frame();
    EXPECT_FLOAT_EQ(p.animator->GetFloat("Speed"), 0);
}

TEST(PlayerMovement, JumpsFromTheGroundOnlyOncePerPress) {
    PlayerWorld p;
    p.Settle();
    p.Frame([](Input& in) {
        in.KeyEvent(Key::Space, true);
        in.VirtualButtonEvent("Jump", true);  // both sides in one frame: still one jump
    });
    EXPECT_FLOAT_EQ(p.Velocity().y, 11);
    EXPECT_EQ(p.Played("jump"), 1);
    EXPECT_TRUE(p.animator->GetBool("Jump"));
    EXPECT_FALSE(p.animator->GetBool("IsJumping")) << "the ground test of the take-off frame";
    p.Frame();
    EXPECT_TRUE(p.animator->GetBool("IsJumping"));
    // A press in the air does nothing.
    p.Frame([](Input& in) {
        in.KeyEvent(Key::Space, false);
        in.VirtualButtonEvent("Jump", false);
    });
    p.Frame([](Input& in) { in.KeyEvent(Key::Space, true); });
    EXPECT_LT(p.Velocity().y, 11);
    EXPECT_EQ(p.Played("jump"), 1);
}

TEST(PlayerMovement, JumpPressedInTheLandingFrameJumps) {
    // Find the frame in which a fall from 1.5 m first finds the ground...
    int landing = -1;
    {
        PlayerWorld dry;
        dry.player->SetLocalPosition({0, 1.5f, 0});
        for (int i = 0; i < 200 && landing < 0; ++i) {
            dry.Frame();
            if (dry.controller->isGrounded) landing = i;
        }
    }
    ASSERT_GT(landing, 5);
    // ... and press jump in exactly that frame of the same fall.
    PlayerWorld p;
    p.player->SetLocalPosition({0, 1.5f, 0});
    for (int i = 0; i < landing; ++i) p.Frame();
    EXPECT_FALSE(p.controller->isGrounded);
    p.Frame([](Input& in) { in.VirtualButtonEvent("Jump", true); });
    EXPECT_FLOAT_EQ(p.Velocity().y, 11);
    EXPECT_EQ(p.Played("jump"), 1);
}

// Releasing jump multiplies the vertical speed by 0.5: the on-screen button always, the
// keyboard only while rising.
TEST(PlayerMovement, JumpCutDependsOnTheButtonAndTheDirection) {
    struct Case {
        const char* name;
        bool virtualButton;
        bool falling;
        bool cut;
    };
    const Case cases[] = {
        {"virtual, rising", true, false, true},
        {"virtual, falling", true, true, true},
        {"keyboard, rising", false, false, true},
        {"keyboard, falling", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.Settle();
        auto press = [&](bool down) {
            return [&c, down](Input& in) {
                if (c.virtualButton) in.VirtualButtonEvent("Jump", down);
                else in.KeyEvent(Key::Space, down);
            };
        };
        p.Frame(press(true));
        for (int i = 0; i < 60 && (c.falling ? p.Velocity().y > -2 : i < 4); ++i) p.Frame();
        ASSERT_FALSE(p.controller->isGrounded);
        float before = p.Velocity().y;
        ASSERT_EQ(before < 0, c.falling);
        p.Frame(press(false));
        float afterStep = before + kGravityStep;
        EXPECT_NEAR(p.Velocity().y, c.cut ? afterStep * 0.5f : afterStep, 1e-3f);
    }
}

// The cap holds after every step, also for a jump that starts above it (out of a roll): the
// steering force builds the speed up at its own rate and stops at moveSpeed.
TEST(PlayerMovement, AirborneSpeedIsCappedWithInputAndDecaysWithout) {
    for (bool fromRoll : {false, true}) {
        SCOPED_TRACE(fromRoll ? "jump out of a roll" : "jump from a walk");
        PlayerWorld p;
        p.Settle();
        if (fromRoll) {
            p.Frame([](Input& in) {
                in.KeyEvent(Key::Right, true);
                in.KeyEvent(Key::LeftShift, true);
            });
            ASSERT_FLOAT_EQ(p.Velocity().x, 11);
            p.Frame([](Input& in) { in.KeyEvent(Key::Space, true); });
            p.Frame();  // the take-off step still goes by the ground test of the jump's frame
        } else {
            p.Frame([](Input& in) {
                in.KeyEvent(Key::Space, true);
                in.KeyEvent(Key::Right, true);
            });
        }
        float highest = 0;
        for (int i = 0; i < 15; ++i) {
            p.Frame();
            ASSERT_FALSE(p.controller->isGrounded);
            highest = std::max(highest, p.Velocity().x);
            EXPECT_LE(p.Velocity().x, 5 + 1e-4f) << "step " << i;
        }
        EXPECT_NEAR(highest, 5, 1e-4f) << "the speed reaches the cap";
        // Let go: 0.95 of the speed per physics step.
        p.Frame([](Input& in) { in.KeyEvent(Key::Right, false); });
        float v0 = p.Velocity().x;
        p.Frames(3);
        ASSERT_FALSE(p.controller->isGrounded);
        EXPECT_NEAR(p.Velocity().x, v0 * 0.95f * 0.95f * 0.95f, 1e-4f);
    }
}

TEST(PlayerMovement, SteeringInTheAirBuildsUpAtTheForcesRate) {
    PlayerWorld p;
    p.Settle();
    p.Frame([](Input& in) { in.KeyEvent(Key::Space, true); });
    p.Frame();
    ASSERT_FLOAT_EQ(p.Velocity().x, 0);
    p.Frame([](Input& in) { in.KeyEvent(Key::Left, true); });  // seen from the next step on
    p.Frame();
    EXPECT_NEAR(p.Velocity().x, -5 * 10 * kFrame / p.body->Mass(), 1e-3f);
}

TEST(PlayerMovement, StickFullyDownCrouchesAndOnlyAStillStickStandsUp) {
    PlayerWorld p;
    p.controller->keyboardControls = false;
    p.Settle();
    p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -0.99f); });
    EXPECT_FALSE(p.controller->crouching) << "only exactly -1 crouches";
    p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -1); });
    EXPECT_TRUE(p.controller->crouching);
    EXPECT_EQ(p.animator->CurrentState(), "Player_crouch_anim");

    // Sideways while crouched: no walking, no turning, still crouched.
    p.Frame([](Input& in) {
        in.SetVirtualAxis("Vertical", 0);
        in.SetVirtualAxis("Horizontal", -1);
    });
    p.Frames(3);
    EXPECT_TRUE(p.controller->crouching);
    EXPECT_FLOAT_EQ(p.Velocity().x, 0);
    EXPECT_GT(p.player->LocalScale().x, 0);

    p.Frame([](Input& in) { in.SetVirtualAxis("Horizontal", 0); });
    EXPECT_FALSE(p.controller->crouching);
    EXPECT_EQ(p.animator->CurrentState(), "Player_crouch_up_anim");
}

// A crouched player on the ground stands still, however it came into the crouch: the
// ground has no friction, so nothing else would stop it.
TEST(PlayerMovement, ACrouchedPlayerOnTheGroundDoesNotMove) {
    struct Case {
        const char* name;
        bool stick;
        std::function<void(PlayerWorld&)> into;  // ends crouched (on the ground or in the air)
    };
    const Case cases[] = {
        {"walk key let go while Down is held", false,
         [](PlayerWorld& p) {
             p.Frame(HoldRight);
             p.Frames(3);
             p.Frame([](Input& in) {
                 in.KeyEvent(Key::Right, false);
                 in.KeyEvent(Key::Down, true);
             });
         }},
        {"walk with S held (a roll), then the walk key let go", false,
         [](PlayerWorld& p) {
             p.Frame([](Input& in) {
                 in.KeyEvent(Key::D, true);
                 in.KeyEvent(Key::S, true);
             });
             p.Frame([](Input& in) { in.KeyEvent(Key::D, false); });
         }},
        {"stick held down, nudged sideways (a roll), back to down", true,
         [](PlayerWorld& p) {
             p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -1); });
             p.Frame([](Input& in) { in.SetVirtualAxis("Horizontal", 1); });
             p.Frame([](Input& in) { in.SetVirtualAxis("Horizontal", 0); });
         }},
        {"a jump out of the crouch, steered, landing crouched", true,
         [](PlayerWorld& p) {
             p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -1); });
             p.Frame([](Input& in) {
                 in.SetVirtualAxis("Vertical", 0);
                 in.SetVirtualAxis("Horizontal", 0.5f);
                 in.VirtualButtonEvent("Jump", true);
             });
             EXPECT_FLOAT_EQ(p.Velocity().y, 11) << "a crouch still jumps";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.controller->keyboardControls = !c.stick;
        p.Settle();
        c.into(p);
        // Long enough for a roll (0.4 s) or the jump to end.
        p.Frames(75);
        ASSERT_TRUE(p.controller->isGrounded);
        ASSERT_TRUE(p.controller->crouching);
        const float x = p.player->Position().x;
        p.Frames(25);
        EXPECT_FLOAT_EQ(p.Velocity().x, 0);
        EXPECT_NEAR(p.player->Position().x, x, 1e-4f);
    }
}

// Whether a roll starts: the stick (fully down while moving) works anywhere; the keyboard
// only on the ground and not crouched.
TEST(PlayerMovement, RollGates) {
    enum class Where { Ground, Air, Crouched };
    struct Case {
        const char* name;
        bool stick;
        Where where;
        bool rolls;
    };
    const Case cases[] = {
        {"keyboard on the ground", false, Where::Ground, true},
        {"keyboard in the air", false, Where::Air, false},
        {"keyboard while crouched", false, Where::Crouched, false},
        {"stick on the ground", true, Where::Ground, true},
        {"stick in the air", true, Where::Air, true},
        {"stick while crouched", true, Where::Crouched, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.controller->keyboardControls = !c.stick;
        p.Settle();
        if (c.where == Where::Crouched) {
            p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -1); });
            ASSERT_TRUE(p.controller->crouching);
        }
        if (c.where == Where::Air) {
            p.Frame([](Input& in) { in.VirtualButtonEvent("Jump", true); });
            p.Frame();
            ASSERT_FALSE(p.controller->isGrounded);
        }
        if (c.stick) {
            p.Frame([](Input& in) {
                in.SetVirtualAxis("Horizontal", 1);
                in.SetVirtualAxis("Vertical", -1);
            });
        } else {
            p.Frame([&](Input& in) {
                if (c.where != Where::Crouched) in.KeyEvent(Key::Right, true);
                in.KeyEvent(Key::LeftShift, true);
            });
        }
        bool rolled = p.animator->CurrentState() == "Player_roll_anim";
        EXPECT_EQ(rolled, c.rolls);
        if (rolled && c.where != Where::Crouched) {
            EXPECT_FLOAT_EQ(p.Velocity().x, 5 * 2.2f);
        }
    }
}

TEST(PlayerMovement, RollKeepsItsSpeedForRollTimeAndWaitsForTheCooldown) {
    PlayerWorld p;
    p.Settle();
    p.Frame([](Input& in) {
        in.KeyEvent(Key::Right, true);
        in.KeyEvent(Key::LeftShift, true);
    });
    ASSERT_FLOAT_EQ(p.Velocity().x, 11);
    int rollingFrames = 0;
    while (p.Velocity().x > 10.9f && rollingFrames < 100) {
        p.Frame();
        ++rollingFrames;
    }
    // Rolling for 0.4 s: its last frame ends the roll, the next step walks again.
    EXPECT_EQ(rollingFrames, 20);
    EXPECT_FLOAT_EQ(p.Velocity().x, 5);

    // 0.8 s after the start: a press at 0.6 s is refused, one after 0.8 s rolls.
    p.Frames(8);
    p.Frame([](Input& in) { in.KeyEvent(Key::LeftShift, false); });
    p.Frame([](Input& in) { in.KeyEvent(Key::LeftShift, true); });
    EXPECT_FLOAT_EQ(p.Velocity().x, 5);
    p.Frame([](Input& in) { in.KeyEvent(Key::LeftShift, false); });
    p.Frames(10);
    p.Frame([](Input& in) { in.KeyEvent(Key::LeftShift, true); });
    EXPECT_FLOAT_EQ(p.Velocity().x, 11);
}

TEST(PlayerMovement, TheFirstFrameOnlyCountsTheCooldownDown) {
    PlayerWorld p;
    p.controller->keyboardControls = false;
    p.player->SetLocalPosition({0, 0.02f, 0});
    p.Frame([](Input& in) {
        in.SetVirtualAxis("Horizontal", 1);
        in.SetVirtualAxis("Vertical", -1);
    });
    EXPECT_NE(p.animator->CurrentState(), "Player_roll_anim");
    p.Frame();
    EXPECT_EQ(p.animator->CurrentState(), "Player_roll_anim");
}

TEST(PlayerMovement, KickBackPushesTowardNegativeXWhicheverWayThePlayerFaces) {
    for (float facing : {0.5f, -0.5f}) {
        SCOPED_TRACE(facing);
        PlayerWorld p;
        p.player->SetLocalPosition({0, 3, 0});  // in the air, so no walking resets it
        p.player->SetLocalScale({facing, 0.5f, 0.5f});
        p.Frame();
        float before = p.Velocity().x;
        p.controller->KickBack();
        EXPECT_NEAR(p.Velocity().x - before, -5 / p.body->Mass(), 1e-4f);
    }
}

}  // namespace
}  // namespace draug::game::test
