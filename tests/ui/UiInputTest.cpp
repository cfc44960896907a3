// Fingers, the mouse, taps, input-script presses and shortcuts reaching buttons, the
// on-screen stick and virtual buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "log/Log.h"
#include "physics/Physics.h"

namespace draug::test {
namespace {

// A button in the middle of the screen: (540, 320) to (740, 400).
std::string Scene(const std::string& buttonExtra = "", const std::string& more = "") {
    // The crate's collider spans (490, 210) to (790, 510), so it lies behind the whole button and
    // would show any tap that leaks through. buttonExtra lands inside the button's "ui" object and
    // more after the whole entity, so each must begin with a comma when it is not empty.
    return R"({"name": "Menu", "scripts": [{"class": "Clicks"}]},
        {"name": "Crate", "position": [640, 360], "colliders": [{"shape": "box", "size": [300, 300]}],
         "scripts": [{"class": "Clicks", "fields": {"label": "crate"}}]},
        {"name": "Play", "ui": {"type": "button", "text": "Play", "size": [200, 80], "key": "Enter", "pad": "Submit",
                                "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"})" +
           buttonExtra + "}}" + more;
}

// Menu sets no label, so its entries begin with "c", which keeps them apart from those of the
// crate.
const std::vector<std::string> kHit = {"c:Hit"};
const std::vector<std::string> kNothing = {};

TEST(UiInput, EveryWayOfPressingAButtonCallsItsOperationOnce) {
    struct Case {
        const char* how;
        // The input script case has an empty release: the press by name is complete in itself, and
        // Frame is then called with an empty function.
        std::function<void(Input&)> press, release;
    } cases[] = {
        {"finger", [](Input& in) { in.FingerDown(7, {640, 360}); }, [](Input& in) { in.FingerUp(7, {645, 362}); }},
        {"mouse, lifted on the margin", [](Input& in) { in.FingerDown(Input::kMouseFinger, {640, 360}); },
         [](Input& in) { in.FingerUp(Input::kMouseFinger, {745, 405}); }},
        {"tap without a finger", [](Input& in) { in.PointerButton({600, 330}, true); }, [](Input& in) { in.PointerButton({600, 330}, false); }},
        {"input script", [](Input& in) { in.PressUiButton("Play"); }, {}},
        {"key", [](Input& in) { in.KeyEvent(Key::Enter, true); }, [](Input& in) { in.KeyEvent(Key::Enter, false); }},
        {"pad", [](Input& in) { in.PadButtonEvent("Submit", true); }, [](Input& in) { in.PadButtonEvent("Submit", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        UiWorld u(Scene());
        ASSERT_TRUE(u.loaded);
        // Take returns the recorded calls and empties the list. The list is reached without an
        // instance, so entries left from building this world or from earlier ones are dropped
        // before the press.
        Clicks::Take();
        // The idle frames after the press and after the release would show an operation that
        // repeats while held or fires late. The mouse case lifts at (745, 405), 5 px outside the
        // corner at (740, 400), and must still count.
        u.Frame(c.press);
        u.Frame();
        u.Frame(c.release);
        u.Frame();
        EXPECT_EQ(Clicks::Take(), kHit);
    }
}

TEST(UiInput, AFingerPressesOnLiftInsideOrAtOnceForPressButtons) {
    {
        UiWorld u(Scene());
        Clicks::Take();
        u.Frame([](Input& in) { in.FingerDown(1, {640, 360}); });
        EXPECT_TRUE(u.Widget<Button>("Play")->held);
        EXPECT_EQ(Clicks::Take(), kNothing) << "not before the finger is lifted";
        // At y = 600 the finger is 200 px below the button's lower edge, far past the margin that
        // still counts as inside.
        u.Frame([](Input& in) { in.FingerMove(1, {640, 600}); });
        EXPECT_FALSE(u.Widget<Button>("Play")->held) << "slid off";
        u.Frame([](Input& in) { in.FingerUp(1, {640, 600}); });
        EXPECT_EQ(Clicks::Take(), kNothing) << "lifted outside: cancelled";
        // Both events arrive before the widgets are updated, so a button that looked just at which
        // fingers are down at the end of the frame would miss this tap.
        u.Frame([](Input& in) {
            in.FingerDown(2, {640, 360});
            in.FingerUp(2, {640, 360});
        });
        EXPECT_EQ(Clicks::Take(), kHit) << "down and up within one frame";
    }
    {
        UiWorld u(Scene(R"(, "clickOn": "press")"));
        Clicks::Take();
        u.Frame([](Input& in) { in.FingerDown(1, {640, 360}); });
        EXPECT_EQ(Clicks::Take(), kHit);
        // The call was made on the press, so lifting inside the button must not make a second one.
        u.Frame([](Input& in) { in.FingerUp(1, {640, 360}); });
        EXPECT_EQ(Clicks::Take(), kNothing);
    }
}

TEST(UiInput, ATapOnAButtonDoesNotReachTheColliderBehindIt) {
    UiWorld u(Scene());
    Clicks::Take();
    u.Frame([](Input& in) { in.FingerDown(1, {640, 360}); });
    // The claim marks the finger as taken by a control, which is what keeps its tap from the
    // collider behind.
    EXPECT_TRUE(u.In().Fingers().at(0).claimed);
    u.Frame([](Input& in) { in.FingerUp(1, {640, 360}); });
    u.Frame([](Input& in) { in.PointerButton({700, 390}, true); });
    // The finger and the click without a finger both lie over the crate as well, so a leak through
    // either path would add "crate:tapped" to this list.
    EXPECT_EQ(Clicks::Take(), (std::vector<std::string>{"c:Hit", "c:Hit"}));

    // Beside the button, past its touch margin, the crate gets the tap.
    u.Frame([](Input& in) { in.FingerDown(2, {640, 480}); });
    // The lifted finger 1 has left the list by now, so entry 0 is finger 2.
    EXPECT_FALSE(u.In().Fingers().at(0).claimed);
    EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"crate:tapped"});
}

// A press that began on a control keeps the pointer on the UI for its whole life and after
// it, until the pointer moves by another finger or the mouse; other presses are the world's.
TEST(UiInput, ThePointerBelongsToTheUiWhileItIsAPressThatBeganOnAControl) {
    UiWorld u(Scene());
    // The steps run in one world and build on each other: finger 2 stays down from the crate step
    // onwards, while finger 3 and the mouse come and go.
    struct Step {
        const char* what;
        std::function<void(Input&)> events;
        bool onUi;
    } steps[] = {
        {"a finger down on the button", [](Input& in) { in.FingerDown(1, {640, 360}); }, true},
        {"it slides off the button", [](Input& in) { in.FingerMove(1, {640, 600}); }, true},
        {"it lifts beside it", [](Input& in) { in.FingerUp(1, {640, 600}); }, true},
        {"a finger down on the crate", [](Input& in) { in.FingerDown(2, {640, 470}); }, false},
        {"it slides onto the button", [](Input& in) { in.FingerMove(2, {640, 360}); }, false},
        {"a finger down and up on the button in one frame",
         [](Input& in) {
             // This finger takes the pointer for the UI although finger 2 is still down on the
             // crate. The next move of finger 2 gives it back to the world.
             in.FingerDown(3, {600, 350});
             in.FingerUp(3, {600, 350});
         },
         true},
        {"the finger still on the crate moves", [](Input& in) { in.FingerMove(2, {650, 470}); }, false},
        {"a click without a finger on the button", [](Input& in) { in.PointerButton({700, 390}, true); }, true},
        {"the mouse moves on, over the button", [](Input& in) {
             // The release comes before the move, so the move belongs to no press. Merely hovering
             // at (650, 360), over the button, does not make the pointer the UI's.
             in.PointerButton({700, 390}, false);
             in.PointerMoved({650, 360});
         },
         false},
    };
    for (const Step& s : steps) {
        u.Frame(s.events);
        EXPECT_EQ(u.In().PointerOnUi(), s.onUi) << s.what;
        // A frame without events must leave the answer as it was, so it cannot be worked out from
        // this frame's events alone.
        u.Frame();
        EXPECT_EQ(u.In().PointerOnUi(), s.onUi) << s.what << ", a frame later";
    }
}

TEST(UiInput, PanelsDrawnAboveAButtonHideItFromTouches) {
    struct Case {
        const char* panel;
        // An empty list means that neither the button nor the crate was called. A panel lets the
        // press through to the button when it does not block touches, when its colour has zero
        // alpha, or when its order puts it below.
        std::vector<std::string> expected;
    } cases[] = {
        {R"({"type": "panel", "order": 5, "size": [400, 400]})", {}},
        {R"({"type": "panel", "order": 5, "size": [400, 400], "blockTouches": false})", {"c:Hit"}},
        {R"({"type": "panel", "order": 5, "size": [400, 400], "color": [0, 0, 0, 0]})", {"c:Hit"}},
        {R"({"type": "panel", "order": -5, "size": [400, 400]})", {"c:Hit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // One operand has to be a std::string, because two plain character pointers cannot be
        // joined with +. The cover spans (440, 160) to (840, 560) and so hides the whole button.
        UiWorld u(Scene("", std::string(R"(, {"name": "Cover", "ui": )") + c.panel + "}"));
        ASSERT_TRUE(u.loaded);
        Clicks::Take();
        u.Frame([](Input& in) { in.PointerButton({640, 360}, true); });
        EXPECT_EQ(Clicks::Take(), c.expected) << "the crate behind never gets it";
    }
}

TEST(UiInput, FaultsAndMisses) {
    UiWorld u(Scene() + R"(, {"name": "Bad", "ui": {"type": "button", "anchor": [0, 0], "pivot": [0, 0], "size": [100, 100],
        "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Explode"}}})");
    ASSERT_TRUE(u.loaded);
    LogCapture log;
    // Both presses come in one frame, and both are expected in the log: the operation that fails
    // does not keep the other press from being handled.
    u.Frame([](Input& in) {
        in.PressUiButton("Bad");
        in.PressUiButton("Crate");
    });
    EXPECT_TRUE(log.Contains("Clicks.Explode on 'Menu': the button broke"));
    EXPECT_TRUE(log.Contains("UI press 'Crate': no active entity of that name has a button"));
    // Pressed again and again, it is told once: the log is not filled a line a press.
    const size_t lines = log.Lines().size();
    for (int i = 0; i < 3; ++i) u.Frame([](Input& in) { in.PressUiButton("Crate"); });
    EXPECT_EQ(log.Lines().size(), lines);

    // Disabling the script leaves the Menu entity active, so this checks the script's own state
    // and not a missing target.
    u.w.FindEntity("Menu")->GetScript<Clicks>()->SetEnabled(false);
    Clicks::Take();
    u.Frame([](Input& in) { in.PressUiButton("Play"); });
    EXPECT_EQ(Clicks::Take(), kNothing) << "a disabled script is not called";
}

// Stick bottom-left: centre (160, 560), radius 120. Jump bottom-right: centre (1160, 600).
// Attack left of it: (920..1060, 520..660).
const char* kControls = R"(
    {"name": "Player", "scripts": [{"class": "Clicks", "fields": {"label": "player"}}]},
    {"name": "Stick", "ui": {"type": "stick", "anchor": [0, 1], "pivot": [0, 1], "offset": [40, -40], "size": [240, 240]}},
    {"name": "JumpButton", "ui": {"type": "vbutton", "button": "Jump", "anchor": [1, 1], "pivot": [1, 1], "offset": [-40, -40], "size": [160, 160]}},
    {"name": "AttackButton", "ui": {"type": "button", "clickOn": "press", "anchor": [1, 1], "pivot": [1, 1], "offset": [-220, -60], "size": [140, 140],
        "onClick": {"entity": "Player", "script": "Clicks", "operation": "Hit"}}})";

// Gives the screen point for a push of the stick. The angle is 0 straight down and grows towards
// the right, and a push of 1 is the rim: (0, 1) gives (160, 680) and (90, 1) gives (280, 560).
// Screen y grows downwards, hence the added cosine.
Vec2 StickAt(float degreesFromDown, float push) {
    float a = degreesFromDown * kDegToRad;
    return {160 + 120 * push * std::sin(a), 560 + 120 * push * std::cos(a)};
}

TEST(UiInput, StickAxesSnapToExactlyOneOnlyWhenPushedAllTheWay) {
    struct Case {
        float fromDown, push;
        float h, v;  // NAN: anything but an exact ±1 or 0
    } cases[] = {
        {0, 1.0f, 0, -1},        // crouch: straight down
        {8, 1.3f, 0, -1},        // past the rim, a little off: still down, no sideways
        {18, 1.0f, NAN, -1},     // down-forward: a roll
        {45, 1.0f, NAN, NAN},    // down and sideways: not -1
        {0, 0.6f, 0, NAN},       // half way down: not -1
        {90, 1.0f, 1, 0},        // full right
        {-90, 0.9f, -1, 0},      // full left
        {180, 1.0f, 0, 1},       // up
        {30, 0.1f, 0, 0},        // dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fromDown << " degrees from down, push " << c.push);
        Vec2 p = StickAt(c.fromDown, c.push);
        // AxesFor takes the offset from the stick's centre and needs no world. The vertical axis
        // points up, against the screen's y, so straight down reads -1. At 8 degrees the small
        // sideways part is dropped to 0, while at 18 degrees it is kept beside an exact -1. A push
        // of 0.9 already counts as full.
        Vec2 a = VirtualStick::AxesFor({p.x - 160, p.y - 560}, 120);
        // NAN never compares equal, even to itself, so it has to be tested for before any
        // comparison with the expected value.
        if (std::isnan(c.h)) EXPECT_TRUE(a.x != 0 && std::fabs(a.x) != 1) << a.x;
        else EXPECT_EQ(a.x, c.h);
        if (std::isnan(c.v)) EXPECT_TRUE(a.y != 0 && std::fabs(a.y) != 1) << a.y;
        else EXPECT_EQ(a.y, c.v);
    }
}

TEST(UiInput, TheStickDrivesTheVirtualAxesWhileHeld) {
    UiWorld u(kControls);
    ASSERT_TRUE(u.loaded);
    // Landing on the exact centre is no push at all, so taking hold of the stick moves nothing.
    u.Frame([](Input& in) { in.FingerDown(3, {160, 560}); });
    EXPECT_EQ(u.In().VirtualAxis("Vertical"), 0);
    // A push of 1.2 is 144 px, past the radius of 120: the axis stays at -1 and the knob at 120.
    u.Frame([](Input& in) { in.FingerMove(3, StickAt(0, 1.2f)); });
    EXPECT_EQ(u.In().VirtualAxis("Vertical"), -1);
    EXPECT_EQ(u.In().VirtualAxis("Horizontal"), 0);
    auto* stick = u.Widget<VirtualStick>("Stick");
    EXPECT_FLOAT_EQ(stick->knob.y, 120) << "the knob stops at the rim";
    u.Frame([](Input& in) { in.FingerMove(3, StickAt(45, 1)); });
    EXPECT_NE(u.In().VirtualAxis("Vertical"), -1);
    EXPECT_GT(u.In().VirtualAxis("Horizontal"), 0.5f);
    // The finger lifts while still pushed out to 45 degrees, so the zeros come from letting go and
    // not from where it was.
    u.Frame([](Input& in) { in.FingerUp(3, StickAt(45, 1)); });
    EXPECT_EQ(u.In().VirtualAxis("Vertical"), 0);
    EXPECT_EQ(u.In().VirtualAxis("Horizontal"), 0);
    EXPECT_EQ(stick->knob, (Vec2{0, 0}));

    // Untouched, it leaves the axes alone (input scripts set them directly).
    u.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -1); });
    u.Frame();
    EXPECT_EQ(u.In().VirtualAxis("Vertical"), -1);
}

TEST(UiInput, VirtualButtonsPressAndReleaseInTheFramesTheyHappen) {
    UiWorld u(kControls);
    ASSERT_TRUE(u.loaded);
    // The lambdas take a parameter of the same name, which hides this reference inside them. Both
    // refer to the world's input.
    Input& in = u.In();
    u.Frame([](Input& in) { in.FingerDown(5, {1160, 600}); });
    EXPECT_TRUE(in.VirtualButtonDown("Jump"));
    EXPECT_TRUE(u.Widget<VirtualButton>("JumpButton")->held);
    // (900, 300) is far outside the button, which spans (1080, 520) to (1240, 680). A plain button
    // stops being held when the finger slides off, but a virtual one does not.
    u.Frame([](Input& in) { in.FingerMove(5, {900, 300}); });
    EXPECT_TRUE(in.VirtualButton("Jump")) << "held while the finger stays down, wherever it goes";
    EXPECT_FALSE(in.VirtualButtonDown("Jump"));
    u.Frame([](Input& in) { in.FingerUp(5, {900, 300}); });
    EXPECT_TRUE(in.VirtualButtonUp("Jump"));
    EXPECT_FALSE(in.VirtualButton("Jump"));
    // The release shows for one frame, so the next frame must no longer report it.
    u.Frame();
    EXPECT_FALSE(in.VirtualButtonUp("Jump"));

    // A tap within one frame must report both edges in that frame, or game code that polls once a
    // frame would lose it.
    u.Frame([](Input& in) {
        in.FingerDown(6, {1160, 600});
        in.FingerUp(6, {1160, 600});
    });
    EXPECT_TRUE(in.VirtualButtonDown("Jump") && in.VirtualButtonUp("Jump")) << "a quick tap is a press and a release";
}

TEST(UiInput, TwoFingersWorkTheStickAndAButtonAtOnce) {
    UiWorld u(kControls);
    ASSERT_TRUE(u.loaded);
    Input& in = u.In();
    Clicks::Take();
    // The finger lands on the rim itself, at (280, 560), so the axis must follow in the frame of
    // the touch, without waiting for a move.
    u.Frame([](Input& in) { in.FingerDown(1, StickAt(90, 1)); });  // pushed right at once
    EXPECT_EQ(in.VirtualAxis("Horizontal"), 1);
    u.Frame([](Input& in) { in.FingerDown(2, {1160, 600}); });
    EXPECT_TRUE(in.VirtualButtonDown("Jump"));
    EXPECT_EQ(in.VirtualAxis("Horizontal"), 1);
    // Three fingers act in one frame: one lets go of Jump, one lands on the centre of attack and
    // the one on the stick swings from right to down. Each has to stay tied to its own control.
    u.Frame([](Input& in) {
        in.FingerUp(2, {1160, 600});
        in.FingerDown(4, {990, 590});  // attack, while still running
        in.FingerMove(1, StickAt(0, 1));
    });
    EXPECT_TRUE(in.VirtualButtonUp("Jump"));
    EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"player:Hit"});
    EXPECT_EQ(in.VirtualAxis("Vertical"), -1);
    // Lifting finger 1 must free the stick alone. Finger 4 has not moved, so attack remains held.
    u.Frame([](Input& in) { in.FingerUp(1, StickAt(0, 1)); });
    EXPECT_EQ(in.VirtualAxis("Vertical"), 0);
    EXPECT_TRUE(u.Widget<Button>("AttackButton")->held) << "the other finger is still on attack";
}

TEST(UiInput, HidingAHeldControlLetsGoOfIt) {
    UiWorld u(kControls);
    ASSERT_TRUE(u.loaded);
    Input& in = u.In();
    u.Frame([](Input& in) {
        in.FingerDown(1, StickAt(90, 1));
        in.FingerDown(2, {1160, 600});
    });
    // Neither finger is lifted, so the release has to come from the controls going inactive.
    // Without it the player would keep running, with Jump stuck down, after the controls are gone.
    u.w.FindEntity("Stick")->SetActive(false);
    u.w.FindEntity("JumpButton")->SetActive(false);
    u.Frame();
    EXPECT_EQ(in.VirtualAxis("Horizontal"), 0);
    EXPECT_TRUE(in.VirtualButtonUp("Jump"));
}

}  // namespace
}  // namespace draug::test
