// The bindings' content file: the shipped one is what a world without content plays with, and
// a broken one is refused with the file and the field named.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "input/ActionMap.h"
#include "input/Input.h"
#include "log/Log.h"
#include "store/SettingsStore.h"
#include "UiTestSupport.h"

namespace draug::test {
namespace {

TEST(ActionMap, TheContentsBindingsAreTheBuiltInOnes) {
    ActionMap content;
    std::string error;
    ASSERT_TRUE(ActionMap::Load(std::string(DRAUG_GAME_CONTENT_DIR) + "/input/actions.json", content, error)) << error;
    const ActionMap& builtIn = ActionMap::Defaults();
    ASSERT_EQ(content.Actions().size(), builtIn.Actions().size());
    for (size_t i = 0; i < content.Actions().size(); ++i) {
        const Action& a = content.Actions()[i];
        const Action& b = builtIn.Actions()[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.label, b.label);
        EXPECT_EQ(a.negativeLabel, b.negativeLabel);
        EXPECT_EQ(a.positiveLabel, b.positiveLabel);
        EXPECT_EQ(a.keys, b.keys);
        EXPECT_EQ(a.negativeKeys, b.negativeKeys);
        EXPECT_EQ(a.pads, b.pads);
    }
    // The names the game's scripts read are all fed.
    for (const char* name : {"Jump", "Attack", "Fire3", "Escape", "Submit"}) {
        const Action* a = content.Find(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->keys.empty() || a->pads.empty()) << name;
    }
}

TEST(ActionMap, KeysFeedTheirButtonsAndAxes) {
    Input in;
    in.BeginFrame();
    in.KeyEvent(Key::Up, true);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
    in.KeyEvent(Key::A, true);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
    in.KeyEvent(Key::J, true);
    EXPECT_TRUE(in.GetButtonDown("Attack"));
    // New bindings let go of what the old ones held.
    ActionMap m = ActionMap::Defaults();
    m.BindKey("Jump", Key::P);
    in.SetActions(m);
    EXPECT_FALSE(in.GetButton("Jump"));
    EXPECT_FALSE(in.GetKey(Key::Up));
    in.BeginFrame();
    in.KeyEvent(Key::P, true);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
}

TEST(ActionMap, ABrokenFileIsRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[1, 2]", "actions.json: expected {\"actions\": [...]}"},
        {R"({"actions": [{"label": "x"}]})", "actions[0]: needs a \"name\""},
        {R"({"actions": [{"name": "Jump", "keys": ["Space", "Spacebar"]}]})", "actions[0] 'Jump': field 'keys': unknown key \"Spacebar\""},
        {R"({"actions": [{"name": "Jump", "pad": ["Z"]}]})", "field 'pad': unknown pad button \"Z\""},
        {R"({"actions": [{"name": "Jump", "key": ["Space"]}]})", "unknown field 'key'"},
        {R"({"actions": [{"name": "Jump"}, {"name": "Jump"}]})", "actions[1] 'Jump': the name is taken"},
        {R"({"actions": [{"name": "H", "positive": ["D"], "pad": ["A"]}]})", "an axis has \"positive\" and \"negative\""},
        {R"({"actions": [{"name": "Jump", "keys": ["Space"], "positiveLabel": "Up"}]})", "field 'positiveLabel': only an axis has direction labels"},
        {R"({"actions": [{"name": "H", "positive": ["D"], "negativeLabel": 3}]})", "field 'negativeLabel': expected a string"},
        {R"({"actions": [{"name": "H+", "keys": ["Q"]}, {"name": "H", "positive": ["D"], "negative": ["A"]}]})",
         "actions[0] 'H+': the name is a direction of the axis 'H'"},
        {"{\"actions\": [", "actions.json: bad JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ActionMap m = ActionMap::Defaults();
        std::string error;
        EXPECT_FALSE(ActionMap::Parse(c.text, "actions.json", m, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(m.Actions().size(), ActionMap::Defaults().Actions().size()) << "a refused file changes nothing";
    }
}

// A content file that parses but drops an action the game reads, or leaves one without a key
// or pad button, would leave the player no way to pause or confirm: it is refused by name.
TEST(ActionMap, AContentFileMustKeepEveryActionTheGameReads) {
    std::string shipped;
    {
        std::ifstream in(std::string(DRAUG_GAME_CONTENT_DIR) + "/input/actions.json");
        shipped.assign(std::istreambuf_iterator<char>(in), {});
    }
    const nlohmann::json base = nlohmann::json::parse(shipped, nullptr, true, /*ignore_comments=*/true);
    auto without = [](nlohmann::json j, const std::string& name) {
        auto& a = j["actions"];
        for (auto it = a.begin(); it != a.end(); ++it)
            if ((*it)["name"] == name) {
                a.erase(it);
                break;
            }
        return j;
    };
    auto with = [](nlohmann::json j, const std::string& name, const char* field, nlohmann::json value) {
        for (auto& a : j["actions"])
            if (a["name"] == name) a[field] = std::move(value);
        return j;
    };
    struct Case {
        nlohmann::json file;
        const char* error;
    } cases[] = {
        {nlohmann::json{{"actions", nlohmann::json::array()}}, "action 'Horizontal' is missing"},
        {without(base, "Submit"), "action 'Submit' is missing"},
        {without(base, "Escape"), "action 'Escape' is missing"},
        {with(base, "Submit", "keys", nlohmann::json::array()), "action 'Submit': field 'keys': needs a key"},
        {with(base, "Escape", "pad", nlohmann::json::array()), "action 'Escape': field 'pad': needs a pad button"},
        {with(base, "Horizontal", "negative", nlohmann::json::array()), "action 'Horizontal': field 'negative': needs a key"},
        {[&] {
             nlohmann::json j = without(base, "Jump");
             j["actions"].push_back({{"name", "Jump"}, {"positive", {"K"}}, {"negative", {"L"}}});
             return j;
         }(),
         "action 'Jump' must be a button"},
    };
    TempContent dir;
    const auto file = dir.dir / "actions.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::ofstream(file) << c.file.dump();
        ActionMap m = ActionMap::Defaults();
        std::string error;
        EXPECT_FALSE(ActionMap::Load(file, m, error));
        EXPECT_NE(error.find(file.string() + ": " + c.error), std::string::npos) << error;
        EXPECT_EQ(m.Actions().size(), ActionMap::Defaults().Actions().size()) << "a refused file changes nothing";
    }
}

std::string Keys(const ActionMap& m, const std::string& slot) { return m.KeysText(slot); }

// A key bound to one slot is taken from every other; a slot left with none gets what the bound
// slot had, so no action, Pause and Confirm above all, is left without a key.
// The largest bindings file the size limit lets through, of the shape that made reading it
// slow: hundreds of thousands of actions, each looked up by name as it is read, as the stored
// bindings are applied and as they are written back. Every step must stay linear; a quadratic
// one takes hours here and ends the test by its timeout.
TEST(ActionMap, AFileOfAsManyActionsAsTheLimitAllowsIsReadInOnePass) {
    std::string text = R"({"actions": [{"name": "Horizontal", "negative": ["Left"], "positive": ["Right"]})";
    int actions = 1;
    while (text.size() < (15u << 20)) text += R"(, {"name": "A)" + std::to_string(actions++) + R"(", "keys": ["J"]})";
    text += "]}";
    ActionMap m;
    std::string error;
    ASSERT_TRUE(ActionMap::Parse(text, "actions.json", m, error)) << error;
    ASSERT_EQ(static_cast<int>(m.Actions().size()), actions);
    EXPECT_GT(actions, 400000);
    EXPECT_NE(m.Find("A" + std::to_string(actions - 1)), nullptr);
    SettingsStore none{std::filesystem::path()};
    m.ApplyOverrides(none);
    EXPECT_EQ(m.Overrides(m).size(), 2u * actions) << "each key slot and pad list at its default: one -1 each";
    EXPECT_EQ(m.SlotKeys("A7")->size(), 1u);
}

TEST(ActionMap, BindingAKeyThatIsTakenSwaps) {
    struct Case {
        const char* slot;
        Key key;
        std::vector<std::string> tookFrom;
        std::vector<std::pair<const char*, const char*>> after;  // slot, its keys then
    } cases[] = {
        {"Attack", Key::Space, {"Jump"}, {{"Attack", "Space"}, {"Jump", "W / Up"}}},
        // Escape's only key is taken: it gets Jump's keys that nothing else uses (W and Up
        // are also the axis's). Menu back shares it by default and keeps Backspace.
        {"Jump", Key::Escape, {"Escape", "Cancel"}, {{"Jump", "Escape"}, {"Escape", "Space"}, {"Vertical+", "Up / W"}, {"Cancel", "Backspace"}}},
        {"Submit", Key::J, {"Attack"}, {{"Submit", "J"}, {"Attack", "Enter"}}},
        {"Horizontal+", Key::Left, {"Horizontal-"}, {{"Horizontal+", "Left"}, {"Horizontal-", "A"}}},
        {"Vertical+", Key::W, {"Jump"}, {{"Vertical+", "W"}, {"Jump", "Space / Up"}}},
        {"Fire3", Key::K, {}, {{"Fire3", "K"}, {"Jump", "Space / W / Up"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ActionMap m = ActionMap::Defaults();
        std::vector<std::string> took;
        ASSERT_TRUE(m.BindKey(c.slot, c.key, &took));
        EXPECT_EQ(took, c.tookFrom);
        for (auto [slot, keys] : c.after) EXPECT_EQ(Keys(m, slot), keys) << slot;
    }
    ActionMap m = ActionMap::Defaults();
    std::vector<std::string> took;
    ASSERT_TRUE(m.BindPad("Jump", PadButton::Start, &took));
    EXPECT_EQ(m.PadText("Escape"), "A") << "Pause keeps a pad button";
    EXPECT_FALSE(m.BindKey("Horizontal", Key::K)) << "an axis binds by direction";

    ActionMap twice;
    std::string error;
    ASSERT_TRUE(ActionMap::Parse(R"({"actions": [{"name": "Jump", "keys": ["Space", "K", "Space"]}, {"name": "Attack", "keys": ["J"]}]})",
                                 "actions.json", twice, error)) << error;
    twice.BindKey("Attack", Key::Space);
    EXPECT_EQ(twice.ButtonsOfKey(Key::Space), std::vector<std::string>{"Attack"}) << "a key listed twice is taken both times";
    EXPECT_FALSE(m.BindPad("Horizontal+", PadButton::A)) << "the stick drives the axes";
}

// What the store keeps gives the same map back, lists included; one key written before lists
// were kept still reads as that key, and an entry past a list's end is not part of it.
TEST(ActionMap, TheStoredBindingsGiveTheSameMapBack) {
    ActionMap m = ActionMap::Defaults();
    m.BindKey("Vertical+", Key::W);          // Jump left with Space and Up
    m.BindKey("Horizontal-", Key::Backspace);  // the last key
    m.BindPad("Fire3", PadButton::RightStick);
    SettingsStore store("");
    store.SetMany(m.Overrides(ActionMap::Defaults()));
    EXPECT_EQ(store.Get("Key.Attack"), -1) << "an unchanged slot keeps the default";
    ActionMap back = ActionMap::Defaults();
    back.ApplyOverrides(store);
    for (const std::string& slot : m.KeySlots()) EXPECT_EQ(Keys(back, slot), Keys(m, slot)) << slot;
    for (const char* a : {"Jump", "Fire3"}) EXPECT_EQ(back.PadText(a), m.PadText(a)) << a;

    SettingsStore old("");
    old.Set("Key.Jump", static_cast<int32_t>(Key::K));
    old.Set("Key.Horizontal+", 4096);
    old.SetMany({{"Key.Fire3", static_cast<int32_t>(Key::K)}, {"Key.Fire3.2", -1}, {"Key.Fire3.3", static_cast<int32_t>(Key::Space)}});
    LogCapture log;
    ActionMap fromOld = ActionMap::Defaults();
    fromOld.ApplyOverrides(old);
    EXPECT_EQ(Keys(fromOld, "Jump"), "K");
    EXPECT_EQ(Keys(fromOld, "Horizontal+"), "Right / D");
    EXPECT_EQ(Keys(fromOld, "Fire3"), "K");
    EXPECT_TRUE(log.Contains("binding Key.Horizontal+ = 4096 names no key"));

    // Hand-edited: a key listed twice is one key (a swap takes it away for good), and a list
    // that runs on past every key has lost its end.
    SettingsStore edited("");
    const auto enter = static_cast<int32_t>(Key::Enter);
    edited.SetMany({{"Key.Submit", enter}, {"Key.Submit.2", enter}, {"Key.Submit.3", -1}});
    for (int i = 0; i <= static_cast<int>(Key::Count); ++i) edited.Set(i == 0 ? "Key.Jump" : "Key.Jump." + std::to_string(i + 1), i % 3);
    ActionMap fromEdited = ActionMap::Defaults();
    fromEdited.ApplyOverrides(edited);
    EXPECT_EQ(Keys(fromEdited, "Submit"), "Enter");
    fromEdited.BindKey("Attack", Key::Enter);
    EXPECT_EQ(fromEdited.ButtonsOfKey(Key::Enter), std::vector<std::string>{"Attack"});
    EXPECT_EQ(Keys(fromEdited, "Jump"), "Space / W / Up");
    EXPECT_TRUE(log.Contains("binding Key.Jump." + std::to_string(static_cast<int>(Key::Count) + 1) + " = "));
    EXPECT_TRUE(log.Contains("is past any list's end, using the default"));
}

// While a capture is held the next press is kept and feeds nothing; releases pass; a capture
// nobody renews lets go by itself.
TEST(ActionMap, ACaptureTakesTheNextPressAndLapsesWhenNotRenewed) {
    Input in;
    in.BeginFrame();
    in.KeyEvent(Key::Enter, true);  // pressed the screen's button with it
    in.BeginCapture();
    in.BeginFrame();
    in.KeyEvent(Key::Enter, false);
    EXPECT_FALSE(in.GetButton("Submit")) << "what was held lets go";
    in.KeyEvent(Key::Space, true);
    in.PadEvent(PadButton::B, true);
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetButtonDown("Fire3"));
    Input::Captured c;
    ASSERT_TRUE(in.TakeCaptured(c));
    EXPECT_FALSE(c.pad);
    EXPECT_EQ(c.key, Key::Space) << "the first press, not a later one";
    EXPECT_FALSE(in.TakeCaptured(c)) << "taken once";
    in.KeyEvent(Key::Space, false);
    in.HoldCapture();
    in.BeginFrame();
    in.PadEvent(PadButton::X, true);
    ASSERT_TRUE(in.TakeCaptured(c));
    EXPECT_TRUE(c.pad);
    EXPECT_EQ(c.button, PadButton::X);
    EXPECT_FALSE(in.GetButton("Attack"));
    in.HoldCapture();
    // Renewed for the last time: the next frame is still held (its events come before the
    // holder would run), the one after is free.
    in.BeginFrame();
    EXPECT_TRUE(in.Capturing());
    in.BeginFrame();
    EXPECT_FALSE(in.Capturing());
    in.KeyEvent(Key::Space, true);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
}

}  // namespace
}  // namespace draug::test
