// The game's own content: every scene and every template loads against the game's scripts and
// this build's assets, and a copy of every template, made in the battle, plays for a while
// without a fault.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Content.h"
#include "core/World.h"
#include "log/Log.h"
#include "render/Sprite.h"

namespace draug::test {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> Names(const char* folder) {
    std::vector<std::string> out;
    for (auto& f : fs::directory_iterator(fs::path(DRAUG_GAME_CONTENT_DIR) / folder))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct GameContent : ::testing::Test {
    void SetUp() override {
        if (!fs::exists(fs::path(DRAUG_GAME_ASSETS_DIR) / "sprites")) GTEST_SKIP() << "build the 'assets' target first";
        SpriteLibrary::SetAssetsDir(DRAUG_GAME_ASSETS_DIR);
    }
    ContentLibrary lib{DRAUG_GAME_CONTENT_DIR};
};

TEST_F(GameContent, EverySceneChecksClean) {
    for (const auto& scene : Names("scenes")) EXPECT_EQ(lib.CheckScene(scene), "") << scene;
}

TEST_F(GameContent, EveryTemplateMakesACopyThatRunsWithoutAFault) {
    for (const auto& name : Names("templates")) {
        SCOPED_TRACE(name);
        World w;
        w.SetContent(&lib);
        ASSERT_TRUE(w.LoadSceneNow("SampleScene"));
        LogCapture log;
        Entity* copy = lib.Instantiate(w, name);
        ASSERT_NE(copy, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(copy->Name(), name + "(Clone)");
        for (int i = 0; i < 120; ++i) w.Frame(1.0f / 60);
        for (auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

}  // namespace
}  // namespace draug::test
