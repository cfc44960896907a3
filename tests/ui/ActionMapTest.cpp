// The bindings' content file: the shipped one is what a world without content plays with, and
// a broken one is refused with the file and the field named.
#include <gtest/gtest.h>

#include "input/ActionMap.h"
#include "input/Input.h"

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

}  // namespace
}  // namespace draug::test
