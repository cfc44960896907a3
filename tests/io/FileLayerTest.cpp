#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "content/Content.h"
#include "io/FileIndex.h"
#include "io/TextFile.h"

namespace draug {
namespace {

namespace fs = std::filesystem;

class FileLayerTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("io-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(FileLayerTest, ReadsWholeFilesAndTellsWhyNot) {
    struct Case {
        const char* name;
        std::function<fs::path(FileLayerTest&)> make;
        size_t limit;
        ReadStatus status;
        std::string text;
    } cases[] = {
        {"plain", [](FileLayerTest& t) { t.Write(t.dir_ / "a.json", "{}\r\n\0x"); return t.dir_ / "a.json"; }, 64, ReadStatus::Ok, "{}\r\n"},
        {"spaces and non-ASCII in the path",
         [](FileLayerTest& t) { t.Write(t.dir_ / "Drömmar på Ærø" / "sång ett.txt", "hej"); return t.dir_ / "Drömmar på Ærø" / "sång ett.txt"; },
         64, ReadStatus::Ok, "hej"},
        {"empty", [](FileLayerTest& t) { t.Write(t.dir_ / "e", ""); return t.dir_ / "e"; }, 64, ReadStatus::Ok, ""},
        {"exactly at the limit", [](FileLayerTest& t) { t.Write(t.dir_ / "l", std::string(100000, 'x')); return t.dir_ / "l"; },
         100000, ReadStatus::Ok, std::string(100000, 'x')},
        {"one byte over", [](FileLayerTest& t) { t.Write(t.dir_ / "o", std::string(100001, 'x')); return t.dir_ / "o"; },
         100000, ReadStatus::TooLarge, ""},
        {"missing", [](FileLayerTest& t) { return t.dir_ / "none.json"; }, 64, ReadStatus::Missing, ""},
        {"under a file, not a folder", [](FileLayerTest& t) { t.Write(t.dir_ / "f", "x"); return t.dir_ / "f" / "g"; }, 64,
         ReadStatus::Missing, ""},
        {"a folder", [](FileLayerTest& t) { fs::create_directories(t.dir_ / "d"); return t.dir_ / "d"; }, 64, ReadStatus::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = c.make(*this);
        std::string out = "left over", why;
        EXPECT_EQ(ReadTextFile(file, c.limit, out, &why), c.status);
        if (c.status == ReadStatus::Ok || c.status == ReadStatus::TooLarge) { EXPECT_EQ(out, c.text); }
        if (c.status == ReadStatus::Failed) { EXPECT_FALSE(why.empty()); }
        EXPECT_EQ(FileReadable(file), c.status == ReadStatus::Ok || c.status == ReadStatus::TooLarge);
    }
}

TEST_F(FileLayerTest, BuildIndexListsEverySceneTemplateGraphAndAsset) {
    // The game never lists folders; the index the build wrote must hold what the folders do.
    FileIndex index;
    std::string error;
    ASSERT_TRUE(index.Load(DRAUG_GAME_ASSETS_DIR, error)) << error;
    auto namesIn = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (auto& f : fs::directory_iterator(folder))
            if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const fs::path content = DRAUG_GAME_CONTENT_DIR;
    EXPECT_EQ(index.Names("scenes"), namesIn(content / "scenes"));
    EXPECT_EQ(index.Names("templates"), namesIn(content / "templates"));
    EXPECT_EQ(index.Names("anim"), namesIn(content / "anim"));
    std::vector<std::string> assets;
    for (auto& f : fs::recursive_directory_iterator(DRAUG_GAME_ASSETS_DIR))
        if (f.is_regular_file() && f.path().filename() != FileIndex::kFileName)
            assets.push_back(fs::relative(f.path(), DRAUG_GAME_ASSETS_DIR).generic_string());
    std::sort(assets.begin(), assets.end());
    EXPECT_EQ(index.Names("assets"), assets);
    EXPECT_TRUE(index.Has("assets", "sprites/player.png"));
    EXPECT_FALSE(index.Has("scenes", "NoSuchScene"));

    // Every scene it lists loads as content.
    ContentLibrary library(content);
    library.SetIndex(&index);
    ASSERT_EQ(library.SceneNames(), namesIn(content / "scenes"));
    for (const std::string& scene : library.SceneNames()) EXPECT_EQ(library.CheckScene(scene), "") << scene;
}

TEST_F(FileLayerTest, BadIndexNamesTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* says;
    } cases[] = {
        {"missing", nullptr, "missing"},
        {"not JSON", "{\"scenes\": [", "expected a JSON object"},
        {"a list that is not one", R"({"scenes": "StartMenu"})", "field 'scenes': expected a list"},
        {"a name that is not a string", R"({"templates": ["Coin", 7]})", "field 'templates': expected names, got 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / FileIndex::kFileName);
        if (c.text) Write(dir_ / FileIndex::kFileName, c.text);
        FileIndex index;
        std::string error;
        EXPECT_FALSE(index.Load(dir_, error));
        EXPECT_NE(error.find((dir_ / FileIndex::kFileName).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(index.Loaded());
        EXPECT_TRUE(index.Names("scenes").empty());
    }
}

}  // namespace
}  // namespace draug
