// The "ui" part: widgets from content, bindings checked at load, errors that name the file,
// the entity and the field, layout, and what --dump shows.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/ScriptRegistry.h"
#include "log/Log.h"

namespace draug::test {
// Loads widgets from JSON and checks what comes out: bound buttons, rectangles and dump entries
// when the content is good, and a refused load with a precise log line when it is not. Scenes go
// through UiWorld, which loads in its constructor and reports through its loaded flag; templates
// go through a ContentLibrary. The Clicks script is the target the buttons call, and it records
// the calls for the tests to take. Layout is also tested on widgets built directly in code,
// without content.
DRAUG_SCRIPT(Clicks);

namespace {

// A bare entity with no brackets around it, so that more entities can be appended after a comma.
const char* kTarget = R"({"name": "Menu", "scripts": [{"class": "Clicks"}]})";

// The given text becomes the whole value of "ui", so it must be a complete JSON object. Putting
// Play under Canvas gives the path 'Canvas/Play' that the expected errors name, and Menu is there
// for bindings to find.
std::string PlayButton(const std::string& ui) {
    return std::string(kTarget) + R"(, {"name": "Canvas", "ui": {"type": "panel", "stretch": true}, "children": [
        {"name": "Play", "ui": )" + ui + "}]}";
}

TEST(UiContent, BrokenOnClickBindingsFailTheLoadNamingFileEntityAndField) {
    struct Case {
        const char* what;
        const char* onClick;
        const char* detail;
    } cases[] = {
        {"unknown entity", R"({"entity": "Nowhere", "script": "Clicks", "operation": "Hit"})", "no entity at path 'Nowhere'"},
        {"unknown script", R"({"entity": "Menu", "script": "Recorder", "operation": "Hit"})", "has no script Recorder"},
        {"unknown operation", R"({"entity": "Menu", "script": "Clicks", "operation": "Hti"})", "has no operation 'Hti'"},
        {"missing operation", R"({"entity": "Menu", "script": "Clicks"})", "missing 'operation'"},
        {"unknown option", R"({"option": "Brightness", "action": "toggle"})", "no player option named 'Brightness'"},
        {"volume is no switch", R"({"option": "MusicVolume", "action": "toggle"})", "cannot be toggled"},
        {"unknown key inside", R"({"entity": "Menu", "script": "Clicks", "operation": "Hit", "args": 1})", "unknown field 'args'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened before the world, since the errors are logged while it is constructed. A new one
        // for each case keeps the count below to that case.
        LogCapture log;
        UiWorld u(PlayButton(std::string(R"({"type": "button", "text": "Play", "onClick": )") + c.onClick + "}"));
        EXPECT_FALSE(u.loaded);
        // Exactly one line: a bad binding must not set off further errors for the same field.
        ASSERT_EQ(log.Count("content/scenes/Test.json: entity 'Canvas/Play': ui field 'onClick'"), 1);
        EXPECT_TRUE(log.Contains(c.detail));
        EXPECT_EQ(u.w.FindEntity("Play"), nullptr) << "nothing of a failed load stays";
    }
}

// Fields are checked against the widget's type, so a name that one type accepts can be unknown to
// another. Limits are strict: a slider with min 5 and max 5 is refused, because max has to be
// above min.
TEST(UiContent, BadKeysFailTheLoadNamingTheField) {
    struct Case {
        const char* ui;
        const char* message;
    } cases[] = {
        {R"({"type": "lable"})", "ui field 'type': expected label, panel"},
        {R"({"type": "label", "txt": "Hi"})", "ui (label): unknown field 'txt'"},
        {R"({"type": "label", "fontSize": "big"})", "ui field 'fontSize': expected a number"},
        {R"({"type": "label", "align": "middle"})", "ui field 'align'"},
        {R"({"type": "panel", "color": [1, 0, 2]})", "ui field 'color': colour parts go from 0 to 1"},
        {R"({"type": "panel", "stretch": true, "size": [10, 10]})", "ui field 'size'"},
        {R"({"type": "label", "touchMargin": 10})", "ui (label): unknown field 'touchMargin'"},
        {R"({"type": "slider", "min": 5, "max": 5})", "ui field 'max': must be above 'min'"},
        {R"({"type": "slider", "option": "MusicVolume", "max": 10})", "ui field 'max'"},
        {R"({"type": "vbutton"})", "ui field 'button'"},
        {R"({"type": "button", "text": "A"})", "ui field 'onClick': a button needs one"},
        {R"({"type": "button", "key": "Hyper", "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}})", "ui field 'key': no key named 'Hyper'"},
        {R"({"type": "button", "pad": "Start", "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}})", "ui field 'pad': no button action named 'Start'"},
        {R"({"type": "button", "clickOn": "hover", "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}})", "ui field 'clickOn'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ui);
        LogCapture log;
        UiWorld u(PlayButton(c.ui));
        EXPECT_FALSE(u.loaded);
        // Joining the two parts makes the message follow the entity path directly, so the right
        // words logged for another entity do not count.
        EXPECT_TRUE(log.Contains(std::string("content/scenes/Test.json: entity 'Canvas/Play': ") + c.message));
    }
}

TEST(UiContent, ButtonsInTemplatesBindWithinTheirCopy) {
    TempContent content;
    content.Write("templates/Dialog.json", R"({"template": "Dialog", "entity": {
        "scripts": [{"class": "Clicks", "fields": {"label": "dialog"}}],
        "ui": {"type": "panel"},
        "children": [{"name": "Ok", "ui": {"type": "button", "text": "OK",
                      "onClick": {"entity": ".", "script": "Clicks", "operation": "Hit"}}}]}})");
    content.Write("templates/Broken.json", R"({"template": "Broken", "entity": {
        "children": [{"name": "Ok", "ui": {"type": "button",
                      "onClick": {"entity": "Missing", "script": "Clicks", "operation": "Hit"}}}]}})");
    // The templates are written before the library is given the folder.
    ContentLibrary lib(content.dir);
    World w;
    w.SetContent(&lib);
    // The record of clicks is shared by all Clicks scripts, so it is emptied before this test
    // counts its own.
    Clicks::Take();
    Entity* a = lib.Instantiate(w, "Dialog");
    // Two copies are needed to show that "." means the root of the button's own copy. If the
    // binding went to the first match in the world, this button would point at a's script.
    Entity* b = lib.Instantiate(w, "Dialog");
    ASSERT_TRUE(a && b);
    auto* okB = b->FindChild("Ok")->GetComponent<Button>();
    EXPECT_EQ(okB->target.Get(), b->GetScript<Clicks>());
    // Pressed directly, with no input or layout involved. The recorded text joins the script's
    // label field, "dialog", and the operation.
    okB->Press();
    EXPECT_EQ(Clicks::Take(), std::vector<std::string>{"dialog:Hit"});

    LogCapture log;
    // A binding that fails makes the whole instantiation return null. The template's root has no
    // name of its own, so the error path starts with the template's name.
    EXPECT_EQ(lib.Instantiate(w, "Broken"), nullptr);
    EXPECT_TRUE(log.Contains("content/templates/Broken.json: entity 'Broken/Ok': ui field 'onClick': no entity at path 'Missing'"));
}

TEST(UiContent, WidgetsAnchorToTheScreenOrTheirParent) {
    World w;
    Entity* corner = w.CreateEntity("Corner");
    auto* panel = corner->AddComponent<Panel>();
    // The order is anchor, offset, size, pivot. On a 1280x720 screen the anchor is (1280, 720);
    // the offset moves it to (1260, 690), and taking off the whole size for pivot (1, 1) puts the
    // top left at (1060, 590).
    panel->rect = {{1, 1}, {-20, -30}, {200, 100}, {1, 1}};  // bottom-right, 20 and 30 px in
    Entity* inside = w.CreateEntity("Inside", corner);
    auto* label = inside->AddComponent<Label>();
    label->rect = {{0, 0}, {10, 10}, {50, 20}, {0, 0}};  // top-left of the panel
    Entity* cover = w.CreateEntity("Cover", corner);
    auto* fill = cover->AddComponent<Panel>();
    fill->stretch = true;

    auto expectRect = [](Rect r, Rect want) {
        EXPECT_FLOAT_EQ(r.x, want.x);
        EXPECT_FLOAT_EQ(r.y, want.y);
        EXPECT_FLOAT_EQ(r.w, want.w);
        EXPECT_FLOAT_EQ(r.h, want.h);
    };
    expectRect(panel->ScreenRect(), {1060, 590, 200, 100});
    // Placed from the panel's top left, not the screen's: 1060 + 10 and 590 + 10.
    expectRect(label->ScreenRect(), {1070, 600, 50, 20});
    // A stretched widget takes its parent's rectangle whole.
    expectRect(fill->ScreenRect(), {1060, 590, 200, 100});

    w.SetScreenSize({1560, 720});  // a wider phone: it keeps to the corner
    // Rectangles follow the new screen size without rebuilding anything: 1560 - 20 - 200 = 1340.
    // The child moves along by the same 280.
    expectRect(panel->ScreenRect(), {1340, 590, 200, 100});
    expectRect(label->ScreenRect(), {1350, 600, 50, 20});

    // The point is in screen coordinates, so the parent's position is not added. With pivot (0, 0)
    // it becomes the top left corner.
    label->SetScreenPosition({400, 300});  // a floating bar: its pivot lands on the point
    expectRect(label->ScreenRect(), {400, 300, 50, 20});
}

TEST(UiContent, DumpShowsTextValuesAndRectangles) {
    UiWorld u(std::string(kTarget) + R"(,
        {"name": "Score", "ui": {"type": "label", "text": "120", "anchor": [0, 0], "pivot": [0, 0], "offset": [16, 8], "size": [300, 40]}},
        {"name": "Health", "ui": {"type": "slider", "value": 30, "max": 50, "size": [400, 24]}},
        {"name": "Attack", "ui": {"type": "button", "text": "Hit", "key": "Enter", "pad": "Attack", "clickOn": "press",
                                  "onClick": {"entity": "Menu", "script": "Clicks", "operation": "Hit"}}})");
    ASSERT_TRUE(u.loaded);
    auto* attack = u.Widget<Button>("Attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->hasKey);
    EXPECT_EQ(attack->key, Key::Enter);
    EXPECT_EQ(attack->pad, "Attack");
    EXPECT_EQ(attack->clickOn, ClickOn::Press);

    nlohmann::json dump = DumpWorld(u.w);
    // Gives null both for a path that is not in the dump and for an entity without a "ui" part.
    // Indexing that null by key gives null again, so the comparisons below fail rather than throw.
    auto ui = [&](const std::string& path) {
        for (auto& e : dump)
            if (e["path"] == path) return e.value("ui", nlohmann::json());
        return nlohmann::json();
    };
    EXPECT_EQ(ui("Score")["text"], "120");
    EXPECT_EQ(ui("Score")["rect"], nlohmann::json({16, 8, 300, 40}));
    EXPECT_EQ(ui("Health")["value"], 30);
    EXPECT_EQ(ui("Health")["max"], 50);
    // With no anchor or offset given, the slider is centred: (1280 - 400) / 2 = 440 and (720 - 24)
    // / 2 = 348.
    EXPECT_EQ(ui("Health")["rect"], nlohmann::json({440, 348, 400, 24}));
    // A binding is dumped as entity, script and operation in one string.
    EXPECT_EQ(ui("Attack")["onClick"], "Menu:Clicks.Hit");
    EXPECT_TRUE(ui("Menu").is_null());
}

}  // namespace
}  // namespace draug::test
