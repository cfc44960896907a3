/*
 * Runs the file-reading layer against real files on disk: whole-file reads, the build's index of
 * names, the nesting limit on JSON text, and the loaders that parse such text. Most tests walk a
 * table of cases, where each row prepares or names a file, calls the reader and compares the
 * status or the error text. The fixture gives each test a scratch folder, which the rows of one
 * table share, so some loops clear a file between rows. One test reads the game's built assets and
 * content folders instead, and so depends on the build having written the index first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "ads/Ads.h"
#include "anim/AnimationGraph.h"
#include "app/App.h"
#include "bot/BotSkill.h"
#include "content/Content.h"
#include "input/ActionMap.h"
#include "io/FileIndex.h"
#include "io/JsonText.h"
#include "io/TextFile.h"
#include "log/Log.h"
#include "render/Sprite.h"

namespace draug {
namespace {

namespace fs = std::filesystem;

// Owns one scratch folder per test, named after the running test so that tests with different
// names don't share files. SetUp deletes the folder before making it, because a run that was
// killed never reached TearDown and its leftovers would otherwise be read as this run's files.
class FileLayerTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("io-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Makes the parent folders first, so callers can name a deep path such as
    // content/bot/skills.json straight away. Binary mode keeps \r\n as written on every platform.
    // The stream is a temporary that closes at the end of its statement, so the bytes can be read
    // back as soon as this returns; an existing file is replaced.
    void Write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(FileLayerTest, ReadsWholeFilesAndTellsWhyNot) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and get the fixture as an argument; each puts its file in
        // place and returns the path to read.
        std::function<fs::path(FileLayerTest&)> make;
        size_t limit;
        ReadStatus status;
        std::string text;
        std::string why = "";  // for Failed
        bool opens = true;     // whether OpenForReading opens it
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
        {"missing", [](FileLayerTest& t) { return t.dir_ / "none.json"; }, 64, ReadStatus::Missing, "", "", false},
        {"under a file, not a folder", [](FileLayerTest& t) { t.Write(t.dir_ / "f", "x"); return t.dir_ / "f" / "g"; }, 64,
         ReadStatus::Missing, "", "", false},
        {"a folder", [](FileLayerTest& t) { fs::create_directories(t.dir_ / "d"); return t.dir_ / "d"; }, 64, ReadStatus::Failed, "",
         "Is a directory", false},
        // A plain file whose every read fails with EIO: the process's own memory read from
        // address 0, which nothing maps.
        {"an I/O error as it is read", [](FileLayerTest&) { return fs::path("/proc/self/mem"); }, 64, ReadStatus::Failed, "",
         "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = c.make(*this);
        // Starts out non-empty so that a reader which merely leaves it alone is caught: an empty
        // file, one that is too large and a failed read must each turn "left over" into "". For a
        // missing file the text is not checked, only the status.
        std::string out = "left over", why;
        EXPECT_EQ(ReadTextFile(file, c.limit, out, &why), c.status);
        if (c.status == ReadStatus::Ok || c.status == ReadStatus::TooLarge) { EXPECT_EQ(out, c.text); }
        if (c.status == ReadStatus::Failed) {
            EXPECT_EQ(why, c.why);
            EXPECT_EQ(out, "") << "nothing of a failed read is kept";
        }
        // Opening is a weaker test than reading. The file one byte over the limit and the one that
        // fails with an I/O error both open, though neither can be read whole; a folder, a missing
        // file and a path beneath a plain file do not.
        EXPECT_EQ(FileReadable(file), c.opens);
    }
}

TEST_F(FileLayerTest, BuildIndexListsEverySceneTemplateGraphAndAsset) {
    // The game never lists folders; the index the build wrote must hold what the folders do.
    FileIndex index;
    std::string error;
    ASSERT_TRUE(index.Load(DRAUG_GAME_ASSETS_DIR, error)) << error;
    // Stems of the .json files directly in the folder, without descending. Directory iteration has
    // no set order, so the names are sorted; the vectors are then compared element by element,
    // which means the index must hold its names in sorted order too.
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
    // Walks all subfolders and leaves out the index itself, which does not list its own name.
    // Paths are taken relative to the assets folder with forward slashes, giving the form
    // "sprites/player.png" on any platform.
    for (auto& f : fs::recursive_directory_iterator(DRAUG_GAME_ASSETS_DIR))
        if (f.is_regular_file() && f.path().filename() != FileIndex::kFileName)
            assets.push_back(fs::relative(f.path(), DRAUG_GAME_ASSETS_DIR).generic_string());
    std::sort(assets.begin(), assets.end());
    EXPECT_EQ(index.Names("assets"), assets);
    EXPECT_TRUE(index.Has("assets", "sprites/player.png"));
    EXPECT_FALSE(index.Has("scenes", "NoSuchScene"));

    // Every scene it lists loads as content.
    ContentLibrary library(content);
    // The library is handed a pointer, and index is declared before it, so the index is destroyed
    // after the library.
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
        // Rows share one folder, so the previous row's index has to go, or a row with null text
        // would find a file. Removing a file that isn't there is no error.
        fs::remove_all(dir_ / FileIndex::kFileName);
        if (c.text) Write(dir_ / FileIndex::kFileName, c.text);
        FileIndex index;
        std::string error;
        EXPECT_FALSE(index.Load(dir_, error));
        EXPECT_NE(error.find((dir_ / FileIndex::kFileName).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A failed load must leave nothing usable behind, even where the text was valid JSON and
        // only one field was wrong.
        EXPECT_FALSE(index.Loaded());
        EXPECT_TRUE(index.Names("scenes").empty());
    }
}

// Lists inside lists, `depth` deep.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, NestingIsRefusedPastSixtyFourListsAndObjects) {
    nlohmann::json j;
    std::string error;
    EXPECT_TRUE(ParseJsonText(Nested(64), j, error)) << error;
    // An object counts as a level like a list: one object around 63 lists makes 64 and passes,
    // while around 64 lists it makes 65 and is refused.
    EXPECT_TRUE(ParseJsonText(R"({"a": )" + Nested(63) + "}", j, error)) << error;
    EXPECT_FALSE(ParseJsonText(Nested(65), j, error));
    EXPECT_EQ(error, "refused, lists and objects nested more than 64 deep");
    // j still held the value from the last successful parse, so null here shows that a refusal
    // clears the output rather than leaving the old value.
    EXPECT_TRUE(j.is_null()) << "nothing half-read is left";
    EXPECT_FALSE(ParseJsonText(R"({"a": )" + Nested(64) + "}", j, error));
    // Brackets in strings and comments open nothing.
    EXPECT_TRUE(ParseJsonText("[\"" + std::string(100, '[') + "\" /* " + std::string(100, '{') + " */]", j, error)) << error;
    EXPECT_EQ(j[0], std::string(100, '['));
    EXPECT_FALSE(ParseJsonText("[1, 2", j, error));
    EXPECT_EQ(error.rfind("bad JSON: ", 0), 0u) << error;
}

// Every reader of a JSON file the player or content can supply, given a file as large as the
// limit lets through that nests lists millions deep where the reader copies or prints what it
// finds: each refuses it with one error naming the file, instead of overflowing the stack.
TEST_F(FileLayerTest, EveryJsonReaderRefusesNestingPastTheLimitByName) {
    const fs::path content = dir_ / "content", assets = dir_ / "assets";
    const struct Case {
        const char* name;
        std::string file;  // under the case's folder
        std::string text;  // DEEP stands for the nested lists
        // These lambdas capture the two paths and the fixture by reference, and each turns its
        // reader's way of reporting (return value, out parameter, exception or log line) into one
        // string. An empty string fails both checks in the loop below, so a reader that accepts
        // the file fails its row.
        std::function<std::string()> read;  // the error, or "" if it read the file
        std::string named;
    } cases[] = {
        {"scene", "content/scenes/Deep.json",
         R"({"scene": "Deep", "entities": [{"name": "A", "scripts": [{"class": "CameraFollow", "fields": {"smoothing": DEEP}}]}]})",
         [&] { return ContentLibrary(content).CheckScene("Deep"); }, "content/scenes/Deep.json"},
        {"template", "content/templates/Deep.json",
         R"({"template": "Deep", "entity": {"scripts": [{"class": "CameraFollow", "fields": {"smoothing": DEEP}}]}})",
         [&] {
             // A template is only read through a scene that places it, so this sound scene exists
             // to pull in the deep one. The error must name the template's file, not the scene's.
             Write(content / "scenes/Placed.json", R"({"scene": "Placed", "entities": [{"template": "Deep"}]})");
             return ContentLibrary(content).CheckScene("Placed");
         },
         "content/templates/Deep.json"},
        {"override patch", "patch/scenes/Tiny.json", R"({"add": [DEEP]})",
         [&] {
             // The base scene is sound, so the only thing to refuse is the patch of the same name
             // in the override folder.
             Write(content / "scenes/Tiny.json", R"({"scene": "Tiny", "entities": []})");
             ContentLibrary lib(content);
             lib.SetOverrideDir(dir_ / "patch");
             return lib.CheckScene("Tiny");
         },
         "patch/scenes/Tiny.json"},
        {"animation graph", "content/anim/deep.json", R"({"sheet": "player", "comment": DEEP})",
         [&] {
             try {
                 LoadAnimationGraph(content, "deep");
             } catch (const ContentError& e) {
                 return std::string(e.what());
             }
             return std::string();
         },
         "content/anim/deep.json"},
        {"sprite sheet", "assets/sprites/deep.json", R"({"image": "deep.png", "frames": {"a": DEEP}})",
         [&] {
             // The assets folder is static state shared by the whole process, so it is put back
             // before returning, or later tests would look for sprites in this scratch folder.
             const std::string before = SpriteLibrary::AssetsDir();
             SpriteLibrary::SetAssetsDir(assets.string());
             std::string error = SpriteLibrary::Check("deep");
             SpriteLibrary::SetAssetsDir(before);
             return error;
         },
         "assets/sprites/deep.json"},
        {"bindings", "content/input/actions.json", R"({"actions": [{"name": "Jump", "keys": DEEP}]})",
         [&] {
             ActionMap m;
             std::string error;
             ActionMap::Load(content / "input/actions.json", m, error);
             return error;
         },
         "content/input/actions.json"},
        {"game settings", "content/game.json", R"({"startScene": "StartMenu", "safeAreaInset": DEEP})",
         [&] {
             GameSettings settings;
             std::string error;
             ReadGameSettings(content.string(), settings, error);
             return error;
         },
         "content/game.json"},
        {"advert game id", "content/game.json", R"({"adsGameId": DEEP})",
         [&] {
             // This reader's error is taken from the log, so the capture must exist before the
             // call. Exactly one line is accepted: none or several give "" and fail the row.
             LogCapture log;
             ReadAdsGameId(content);
             return log.Lines().size() == 1 ? log.Lines()[0].text : std::string();
         },
         "content/game.json"},
        {"bot skills", "content/bot/skills.json", R"({"skills": {"average": 0.5}, "values": DEEP})",
         [&] {
             game::BotSkill skill;
             std::string error;
             game::BotSkill::Load(content / "bot/skills.json", "average", skill, error);
             return error;
         },
         "content/bot/skills.json"},
        {"the build's index", "assets/index.json", R"({"scenes": [DEEP]})",
         [&] {
             FileIndex index;
             std::string error;
             index.Load(assets, error);
             return error;
         },
         "assets/index.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        const size_t at = text.find("DEEP");
        // Nested(n) is 2n bytes long, so half the remaining room fills the file almost to the
        // limit. With a limit of 1000 and a text of 100, n is 450 and the result is 100 - 4 + 900
        // = 996 bytes. Staying under the limit matters: a larger file could be refused for its
        // size and never reach the nesting check. The search is case-sensitive, so the name "Deep"
        // in a row is not mistaken for the marker.
        text.replace(at, 4, Nested((kContentFileLimit - text.size()) / 2));
        ASSERT_LE(text.size(), kContentFileLimit);
        Write(dir_ / c.file, text);
        const std::string error = c.read();
        // Only the start of the error is printed, since a reader that quoted the value could
        // otherwise flood the output with brackets.
        EXPECT_NE(error.find(c.named), std::string::npos) << error.substr(0, 300);
        EXPECT_NE(error.find("nested more than 64 deep"), std::string::npos) << error.substr(0, 300);
        fs::remove(dir_ / c.file);
    }
}

}  // namespace
}  // namespace draug
