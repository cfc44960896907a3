// Menus by the keyboard and the pad: which menu has the focus, where the focus goes, what it
// skips, how it wraps and repeats, when it is marked, and which presses the open menu takes
// from the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "ui/UiFocus.h"

namespace draug::test {
namespace {

// Builds small JSON scenes and plays keys and pad events into them frame by frame, then checks
// where the focus ends up and what was called. Each test makes its own UiWorld, feeds events
// through Frame or Tap, and reads the focus from UiFocus::Of for that world. Calls made by buttons
// show up in the journal of Clicks, which is static and outlives a world, so a test that counts
// calls empties it first with Take. Rows and steps within a test build on each other: the focus
// and slider value left by one are the start of the next.
std::string Button(const std::string& name, float y, const std::string& target, const std::string& extra = "") {
    // The name doubles as the caption. The extra text lands inside the "ui" object, after onClick,
    // so it has to begin with a comma.
    return R"({"name": ")" + name + R"(", "ui": {"type": "button", "text": ")" + name +
           R"(", "anchor": [0.5, 0.5], "offset": [0, )" + std::to_string(y) + R"(], "size": [200, 60], "onClick": {"entity": ")" +
           target + R"(", "script": "Clicks", "operation": "Hit"})" + extra + "}}";
}

// Play's own controls at the screen's edge (an attack button and a hint-only pause button),
// and a menu panel holding a column: A, a hidden B, C whose script is disabled, D, a slider,
// and the back button.
std::string Scene(bool panelOpen = true) {
    // The two Clicks scripts carry different labels, so a call that reached the disabled one would
    // read "off:Hit" in the journal. B becomes hidden by inserting its "active" key at index 1,
    // just after the opening brace of the text that Button returns.
    return R"({"name": "Menu", "scripts": [{"class": "Clicks", "fields": {"label": "menu"}}]},
        {"name": "Off", "scripts": [{"class": "Clicks", "enabled": false, "fields": {"label": "off"}}]},
        {"name": "Attack", "ui": {"type": "button", "text": "Attack", "anchor": [1, 1], "offset": [-100, -100], "size": [120, 120],
                                  "clickOn": "press", "pad": "Attack", "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}},
        {"name": "Pause", "ui": {"type": "button", "text": "II", "anchor": [1, 0], "offset": [-60, 60], "size": [80, 80], "focusable": false,
                                 "hint": "Escape", "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}},
        {"name": "Panel", "active": )" +
           std::string(panelOpen ? "true" : "false") + R"(, "ui": {"type": "panel", "size": [600, 700], "order": 10},
         "children": [)" +
           Button("A", -280, "Menu") + "," + Button("B", -180, "Menu").insert(1, R"("active": false, )") + "," + Button("C", -80, "Off") +
           "," + Button("D", 20, "Menu") + "," +
           R"({"name": "S", "ui": {"type": "slider", "interactive": true, "anchor": [0.5, 0.5], "offset": [0, 120], "size": [300, 30]}},)" +
           Button("Back", 220, "Menu", R"(, "pad": "Cancel", "hint": "Cancel")") + "]}";
}

std::string FocusName(UiWorld& u) {
    // No focus at all reads as an empty name, which lets a test compare against "" instead of
    // handling null.
    Widget* w = UiFocus::Of(u.w).Focused();
    return w ? w->GetEntity().Name() : "";
}

// Inactive ones too (FindEntity sees only the active).
Entity* Named(UiWorld& u, const std::string& name) {
    // Needed for a panel that the scene loads closed; the first entity with the name wins, and
    // null means there is none.
    for (auto& e : u.w.Entities())
        if (e->Name() == name) return e.get();
    return nullptr;
}

void Tap(UiWorld& u, Key k) {
    // Press and release go into separate frames, so the key is up again afterwards and a second
    // Tap of the same key counts as a new press.
    u.Frame([k](Input& in) { in.KeyEvent(k, true); });
    u.Frame([k](Input& in) { in.KeyEvent(k, false); });
}

TEST(UiFocus, MovesThroughTheOpenMenuSkippingWhatCannotBePressedAndWrapsUpAndDown) {
    UiWorld u(Scene());
    ASSERT_TRUE(u.loaded);
    u.Frame();
    EXPECT_EQ(FocusName(u), "A") << "the first in reading order";
    EXPECT_FALSE(UiFocus::Of(u.w).Shown()) << "no mark before a key is used";

    auto* slider = u.Widget<Slider>("S");
    ASSERT_NE(slider, nullptr);
    slider->value = 0.5f;
    // The rows run in order on one world. Focus goes A, A, D, S, then stays on the slider while
    // its value goes 0.5, 0.6, 0.5, then Back, A, Back; inserting or removing a row shifts what
    // the later ones should expect.
    struct Step {
        Key key;
        const char* focus;
        float slider;
        const char* why;
    } steps[] = {
        {Key::Down, "A", 0.5f, "the first press only shows the mark"},
        {Key::Down, "D", 0.5f, "B is hidden and C's script disabled"},
        {Key::S, "S", 0.5f, "S is the walk key, Down by another name"},
        {Key::Right, "S", 0.6f, "left and right step a focused slider"},
        {Key::Left, "S", 0.5f, ""},
        {Key::Down, "Back", 0.5f, ""},
        {Key::Down, "A", 0.5f, "down from the last wraps to the first"},
        {Key::Up, "Back", 0.5f, "and up from the first to the last"},
        {Key::Left, "Back", 0.5f, "left and right stop where nothing is that way"},
        {Key::Right, "Back", 0.5f, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(KeyName(s.key)) + ": " + s.why);
        Tap(u, s.key);
        EXPECT_EQ(FocusName(u), s.focus);
        EXPECT_TRUE(UiFocus::Of(u.w).Shown());
        // Compared with a tolerance because the value is reached by adding and subtracting float
        // steps.
        EXPECT_NEAR(slider->value, s.slider, 1e-4);
    }

    // The mouse hides the mark; the focus stays where it was.
    u.Frame([](Input& in) { in.PointerMoved({5, 5}); });
    EXPECT_FALSE(UiFocus::Of(u.w).Shown());
    EXPECT_EQ(FocusName(u), "Back");

    // The focused widget hidden: the focus goes back to the first.
    u.w.FindEntity("Back")->SetActive(false);
    // The entity was hidden between frames, so one frame runs before the focus is read.
    u.Frame();
    EXPECT_EQ(FocusName(u), "A");
}

TEST(UiFocus, AHeldDirectionRepeatsButAKeyHeldAsTheMenuOpensMovesNothing) {
    UiWorld u(Scene(false));
    ASSERT_TRUE(u.loaded);
    u.Frame([](Input& in) { in.KeyEvent(Key::Down, true); });  // walking (crouching) in play
    u.Frame();
    EXPECT_EQ(FocusName(u), "") << "play's own controls take no focus";
    EXPECT_EQ(u.In().GetAxisRaw("Vertical"), -1);
    Named(u, "Panel")->SetActive(true);
    for (int i = 0; i < 60; ++i) u.Frame();
    EXPECT_EQ(FocusName(u), "A") << "the key held from play";
    EXPECT_EQ(u.In().GetAxisRaw("Vertical"), 0) << "an open panel takes the axes from play";
    EXPECT_EQ(u.In().VirtualAxis("Vertical"), 0);
    u.Frame([](Input& in) { in.KeyEvent(Key::Down, false); });

    // Held down: one step at once, the next 0.4 s later, then one every 0.12 s (frames of 1/60 s).
    u.Frame([](Input& in) { in.PadButtonEvent("Jump", true); });  // the pad: the mark shows
    u.Frame([](Input& in) { in.SetPadAxis(0, -1); });
    EXPECT_EQ(FocusName(u), "D");
    for (int i = 0; i < 21; ++i) u.Frame();
    EXPECT_EQ(FocusName(u), "D") << "0.35 s held";
    for (int i = 0; i < 4; ++i) u.Frame();
    EXPECT_EQ(FocusName(u), "S") << "0.42 s held";
    for (int i = 0; i < 4; ++i) u.Frame();
    EXPECT_EQ(FocusName(u), "S") << "0.48 s held: no repeat yet";
    for (int i = 0; i < 4; ++i) u.Frame();
    EXPECT_EQ(FocusName(u), "Back") << "0.55 s held";
    u.Frame([](Input& in) { in.SetPadAxis(0.3f, -0.4f); });  // inside the dead zone: let go
    for (int i = 0; i < 60; ++i) u.Frame();
    EXPECT_EQ(FocusName(u), "Back");
}

// Two menus open at once (a dialog over a panel): the focus and its mark go to the one drawn
// on top, whichever the scene lists first and however its buttons are ordered.
TEST(UiFocus, WithTwoMenusOpenTheOneOnTopHasTheFocus) {
    auto panel = [](const std::string& name, int order, int buttonOrder) {
        return R"({"name": ")" + name + R"(", "ui": {"type": "panel", "size": [600, 400], "order": )" +
               std::to_string(order) + R"(}, "children": [{"name": ")" + name +
               R"(Button", "ui": {"type": "button", "size": [200, 60], "order": )" + std::to_string(buttonOrder) +
               R"(, "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}}]})";
    };
    struct Case {
        const char* name;
        std::string first, second;  // in the scene's order
    } cases[] = {
        {"the upper listed first", panel("Upper", 20, 21), panel("Lower", 10, 11)},
        {"the same order: the later is drawn over", panel("Lower", 10, 11), panel("Upper", 10, 11)},
        {"the lower's button ordered above the upper's", panel("Lower", 10, 30), panel("Upper", 20, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld u(R"({"name": "Menu", "scripts": [{"class": "Clicks"}]},)" + c.first + "," + c.second);
        ASSERT_TRUE(u.loaded);
        u.Frame();
        EXPECT_EQ(FocusName(u), "UpperButton");
        Tap(u, Key::Down);
        EXPECT_TRUE(UiFocus::Of(u.w).Shown());
        EXPECT_EQ(FocusName(u), "UpperButton") << "the mark stays in the upper menu";
        u.w.FindEntity("Upper")->SetActive(false);
        u.Frame();
        EXPECT_EQ(FocusName(u), "LowerButton") << "the upper closed: the lower has it";
    }
}

// A key (or the stick) pressed and let go within one frame: a quick key tap, an xdotool key,
// an input script's down and up at the same time. Each is one step, never none.
TEST(UiFocus, APressLetGoWithinOneFrameMovesOnce) {
    struct Case {
        const char* what;
        std::function<void(Input&)> press;
    };
    const Case cases[] = {
        {"the Down key", [](Input& in) { in.KeyEvent(Key::Down, true); in.KeyEvent(Key::Down, false); }},
        {"S, a walk key", [](Input& in) { in.KeyEvent(Key::S, true); in.KeyEvent(Key::S, false); }},
        {"the stick", [](Input& in) { in.SetPadAxis(0, -1); in.SetPadAxis(0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld u(Scene());
        ASSERT_TRUE(u.loaded);
        u.Frame([](Input& in) { in.PadButtonEvent("Jump", true); });  // the mark shows
        u.Frame([](Input& in) { in.PadButtonEvent("Jump", false); });
        ASSERT_EQ(FocusName(u), "A");
        for (const char* next : {"D", "S", "Back", "A", "D", "S"}) {
            u.Frame(c.press);
            EXPECT_EQ(FocusName(u), next);
            u.Frame();
            EXPECT_EQ(FocusName(u), next) << "one step per tap";
        }
    }
    // Held on into the next frame it is still one step, not two.
    UiWorld u(Scene());
    u.Frame([](Input& in) { in.PadButtonEvent("Jump", true); });
    u.Frame([](Input& in) { in.KeyEvent(Key::Down, true); });
    EXPECT_EQ(FocusName(u), "D");
    u.Frame([](Input& in) { in.KeyEvent(Key::Down, false); });
    EXPECT_EQ(FocusName(u), "D");
    // Let go and tapped again within one frame: the tap is a second press.
    u.Frame([](Input& in) { in.KeyEvent(Key::Down, true); });
    EXPECT_EQ(FocusName(u), "S");
    u.Frame([](Input& in) {
        in.KeyEvent(Key::Down, false);
        in.KeyEvent(Key::Down, true);
        in.KeyEvent(Key::Down, false);
    });
    EXPECT_EQ(FocusName(u), "Back") << "the tap in the frame the held key is let go";
}

TEST(UiFocus, SubmitPressesTheFocusedAndBackIsTheOpenPanelsOnly) {
    UiWorld u(Scene());
    ASSERT_TRUE(u.loaded);
    u.Frame();
    Clicks::Take();
    // No key has been used yet, so the mark is not showing; unlike a first direction key, Enter
    // still acts at once.
    Tap(u, Key::Enter);
    EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"menu:Hit"}) << "A, pressed once";
    u.Frame([](Input& in) { in.PadEvent(PadButton::A, true); });
    EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"menu:Hit"}) << "pad A confirms";
    // Read in the frame of the press itself, because that is the only frame in which a leaked Jump
    // press could show.
    EXPECT_FALSE(u.In().GetButtonDown("Jump")) << "and does not also jump";
    u.Frame([](Input& in) { in.PadEvent(PadButton::A, false); });

    struct Case {
        const char* how;
        std::function<void(Input&, bool)> press;
    } backs[] = {
        {"Escape", [](Input& in, bool down) { in.KeyEvent(Key::Escape, down); }},
        {"Backspace", [](Input& in, bool down) { in.KeyEvent(Key::Backspace, down); }},
        {"pad B", [](Input& in, bool down) { in.PadEvent(PadButton::B, down); }},
        {"pad Start", [](Input& in, bool down) { in.PadEvent(PadButton::Start, down); }},
    };
    // Both button checks run for each way of going back, whichever action the key or pad button is
    // otherwise bound to.
    for (const Case& c : backs) {
        SCOPED_TRACE(c.how);
        u.Frame([&](Input& in) { c.press(in, true); });
        EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"menu:Hit"}) << "the back button";
        EXPECT_FALSE(u.In().GetButtonDown("Escape")) << "the menu's script must not see it as well";
        EXPECT_FALSE(u.In().GetButtonDown("Fire3")) << "B goes back without a roll";
        // The release gets its own frame so the next row starts from nothing held. A second call
        // on release would turn up in the following Take.
        u.Frame([&](Input& in) { c.press(in, false); });
    }

    // In an open panel the shortcuts of play's controls do nothing; closed, they work again
    // and Escape goes on to the game.
    u.Frame([](Input& in) { in.PadEvent(PadButton::X, true); });
    u.Frame([](Input& in) { in.PadEvent(PadButton::X, false); });
    EXPECT_TRUE(Clicks::Take().empty());
    u.w.FindEntity("Panel")->SetActive(false);
    // Attack has "clickOn": "press", so its call is in the journal in this same frame, before X is
    // let go.
    u.Frame([](Input& in) { in.PadEvent(PadButton::X, true); });
    EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"menu:Hit"});
    u.Frame([](Input& in) {
        in.PadEvent(PadButton::X, false);
        in.KeyEvent(Key::Escape, true);
    });
    EXPECT_TRUE(u.In().GetButtonDown("Escape"));
    EXPECT_TRUE(Clicks::Take().empty()) << "the hint-only pause button has no shortcut";
    EXPECT_FALSE(UiFocus::PanelOpen(u.w));
}

TEST(UiFocus, CaptionsShowTheBindingOfTheDeviceLastUsed) {
    UiWorld u(Scene());
    ASSERT_TRUE(u.loaded);
    // Qualified because the helper function Button in this file hides the widget class of the same
    // name.
    auto* back = u.Widget<draug::Button>("Back");
    auto* pause = u.Widget<draug::Button>("Pause");
    auto* a = u.Widget<draug::Button>("A");
    ASSERT_TRUE(back && pause && a);
    // Back hints at "Cancel" and Pause at "Escape". On the keyboard both show Esc, but on the pad
    // they part into B and Start, so the later checks can tell the two actions apart.
    EXPECT_EQ(back->Caption(), "Back  [Esc]");
    EXPECT_EQ(pause->Caption(), "II  [Esc]");
    EXPECT_EQ(a->Caption(), "A") << "no hint, no binding";
    u.Frame([](Input& in) { in.PadEvent(PadButton::A, true); });
    EXPECT_EQ(back->Caption(), "Back  (B)");
    EXPECT_EQ(pause->Caption(), "II  (Start)");
    // A rebound key shows at once.
    ActionMap m = ActionMap::Defaults();
    m.BindKey("Cancel", Key::Q);
    u.In().SetActions(m);
    // The pad was used last, so a key press is needed before captions show keys again; Q then
    // stands where Esc was.
    u.Frame([](Input& in) { in.KeyEvent(Key::Q, true); });
    EXPECT_EQ(back->Caption(), "Back  [Q]");
}

TEST(UiFocus, FocusFirstWinsAndVirtualButtonsHoldWhileTheirActionIsHeld) {
    // Close sits above Buy, at -100 against 100, so reading order alone would pick Close;
    // "focusFirst" has to outrank it.
    UiWorld u(R"({"name": "Menu", "scripts": [{"class": "Clicks"}]},
        {"name": "Panel", "ui": {"type": "panel", "size": [600, 400]}, "children": [
          {"name": "Close", "ui": {"type": "button", "offset": [0, -100], "pad": "Cancel", "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}},
          {"name": "Buy", "ui": {"type": "button", "offset": [0, 100], "focusFirst": true, "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}}]},
        {"name": "Yes", "ui": {"type": "vbutton", "button": "Yes", "pad": "Interact", "offset": [0, 300]}})");
    ASSERT_TRUE(u.loaded);
    u.Frame();
    EXPECT_EQ(FocusName(u), "Buy");

    // The vbutton lies outside the open panel: its action reaches it only once the panel is
    // closed.
    u.Frame([](Input& in) { in.KeyEvent(Key::E, true); });
    EXPECT_FALSE(u.In().VirtualButton("Yes"));
    // Released before the panel closes, so the next E is a fresh press and not one held over from
    // the menu.
    u.Frame([](Input& in) { in.KeyEvent(Key::E, false); });
    u.w.FindEntity("Panel")->SetActive(false);
    u.Frame([](Input& in) { in.KeyEvent(Key::E, true); });
    // The three checks follow one hold: down in the frame of the press, held a frame later, up in
    // the frame of the release.
    EXPECT_TRUE(u.In().VirtualButtonDown("Yes"));
    u.Frame();
    EXPECT_TRUE(u.In().VirtualButton("Yes"));
    u.Frame([](Input& in) { in.KeyEvent(Key::E, false); });
    EXPECT_TRUE(u.In().VirtualButtonUp("Yes"));
}

}  // namespace
}  // namespace draug::test
