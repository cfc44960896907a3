// The largest sprite sheet and animation graph the size limit lets through, of the shapes that
// cost most to read: each is read in one pass, every name found through an index.
#include <gtest/gtest.h>

#include "Sandbox.h"
#include "anim/AnimationGraph.h"
#include "io/TextFile.h"

namespace draug::test {
namespace {

// A sheet of as many frames as fit, and one animation that lists every one of them.
TEST(LargestFiles, ASheetOfAsManyFramesAsTheLimitAllowsIsReadWhole) {
    Sandbox box;
    std::string frames, list;
    int n = 0;
    for (; frames.size() + list.size() + 200 < kContentFileLimit; ++n) {
        const std::string name = "f" + std::to_string(n);
        frames += (n ? ", \"" : "\"") + name + R"(": {"x": 0, "y": 0, "w": 1, "h": 1})";
        list += (n ? ", \"" : "\"") + name + "\"";
    }
    box.WriteAsset("sprites/big.png", PngHeader(8, 8));
    box.WriteAsset("sprites/big.json", R"({"image": "big.png", "frames": {)" + frames + R"(}, "animations": {"all": {"frames": [)" + list + "]}}}");
    const SpriteSheet* sheet = SpriteLibrary::Get("big");
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(n, 250000);
    EXPECT_EQ(static_cast<int>(sheet->frames.size()), n);
    ASSERT_NE(sheet->Animation("all"), nullptr);
    EXPECT_EQ(static_cast<int>(sheet->Animation("all")->frames.size()), n);
    EXPECT_EQ(sheet->Animation("all")->frames.back(), "f" + std::to_string(n - 1));
}

// A graph as large as the limit lets through: as many states as fit in half of it, each showing
// an animation of a million frames, and as many transitions as fit in the other half, each from
// and to the state whose name comes last. Each state's name is looked up through the graph's
// index and the animation's frames are kept once for every state that shows them: a search of
// the states per transition takes hours here, and a copy of the frames per state more memory
// than there is.
TEST(LargestFiles, AGraphOfAsManyStatesAndTransitionsAsTheLimitAllowsIsReadInOnePass) {
    Sandbox box;
    std::string list;
    for (int i = 0; i < 1000000; ++i) list += i ? ", \"a_0\"" : "\"a_0\"";
    box.WriteAsset("sprites/long.png", PngHeader(8, 8));
    box.WriteAsset("sprites/long.json",
                   R"({"image": "long.png", "frames": {"a_0": {"x": 0, "y": 0, "w": 1, "h": 1}}, "animations": {"all": {"frames": [)" + list + "]}}}");
    std::string states = R"("Z": {"animation": "all"})";
    int n = 1;
    for (; states.size() < kContentFileLimit / 2; ++n) states += R"(, "S)" + std::to_string(n) + R"(": {"animation": "all"})";
    std::string transitions;
    int t = 0;
    for (; transitions.size() + states.size() + 200 < kContentFileLimit; ++t)
        transitions += std::string(t ? ", " : "") + R"({"from": "Z", "to": "Z", "exitTime": 1})";
    box.WriteGraph("big", R"({"sheet": "long", "default": "Z", "states": {)" + states + R"(}, "transitions": [)" + transitions + "]}");
    std::shared_ptr<const AnimationGraph> g;
    ASSERT_NO_THROW(g = LoadAnimationGraph(box.content, "big"));
    EXPECT_GT(n, 250000);
    EXPECT_GT(t, 150000);
    ASSERT_EQ(static_cast<int>(g->states.size()), n);
    ASSERT_EQ(static_cast<int>(g->transitions.size()), t);
    const int z = g->FindState("Z");
    ASSERT_GE(z, 0);
    EXPECT_EQ(g->transitions.back().from, std::vector<int>{z});
    EXPECT_EQ(g->transitions.back().to, z);
    EXPECT_EQ(g->states[g->FindState("S" + std::to_string(n - 1))].frames->size(), 1000000u);
}

}  // namespace
}  // namespace draug::test
