// The real game given hostile input: every case ends in a clear error or is handled, never an
// abort or a hang. Each case runs the executable on a copy of the game's content with some
// files replaced, so what is checked is what a player would meet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "GameRun.h"

namespace draug::test {
namespace {

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // written over the content copy
    std::string input;                          // $DIR/case.input, when not empty
    std::string args;
    int code;                                   // the exit code expected
    std::vector<std::string> said;              // texts the error output must hold
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<Case> {};

TEST_P(BadInput, EndsInAClearErrorOrIsHandled) {
    const Case& c = GetParam();
    TempDir tmp;
    GameRun r = RunGame(tmp, c.files, c.input, c.args);
    ASSERT_TRUE(r.Exited()) << "killed by signal " << (WIFSIGNALED(r.status) ? WTERMSIG(r.status) : 0)
                            << " (an abort, or a hang the timeout ended)\n" << r.err;
    EXPECT_EQ(r.Code(), c.code) << r.err;
    for (const auto& text : c.said) EXPECT_NE(r.err.find(text), std::string::npos) << "'" << text << "' not in:\n" << r.err;
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err;
}

const std::string kScene = "--scene SampleScene --seconds 0.3 ";
const std::string kInput = kScene + "--input '$DIR/case.input' ";
const std::string kSmallScene = R"({"scene": "Tiny", "entities": [)";
// A scene of `n` crows all at one point: each a body and its zones.
std::string Crowd(int n) {
    std::string text = kSmallScene;
    for (int i = 0; i < n; ++i) text += std::string(i ? ", " : "") + R"({"template": "EnemyCrow"})";
    return text + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    ::testing::Values(
        // Input-script numbers a float cannot hold, or that are not numbers at all.
        Case{"AxisAboveFloatRange", {}, "at 0 vaxis Horizontal 1e40\n", kInput, 2, {"case.input:1:", "'1e40'"}},
        Case{"PadAxisAboveFloatRange", {}, "at 0 padaxis 1e39 0\n", kInput, 2, {"case.input:1:", "'1e39'"}},
        Case{"FingerAboveFloatRange", {}, "at 0 finger 1 down 1e39 5\n", kInput, 2, {"case.input:1:", "'1e39'"}},
        Case{"AxisNaN", {}, "at 0 vaxis Horizontal nan\n", kInput, 2, {"case.input:1:", "'nan'"}},
        Case{"TimeNaN", {}, "at 0 key D down\nat nan key D up\n", kInput, 2, {"case.input:2:", "'at'"}},
        Case{"FrameNaN", {}, "frame nan\n", kInput, 2, {"case.input:1:", "'nan'"}},
        Case{"FrameInfinite", {}, "frame 0.01\nframe inf\n", kInput, 2, {"case.input:2:"}},
        Case{"FingerIdTooLarge", {}, "at 0 finger 99999999999999999999 down 1 1\n", kInput, 2, {"case.input:1:", "whole-number id"}},
        // Tiny numbers are as good as zero; values past the stick's end are the stick's end.
        Case{"AxisBelowFloatRangeRuns", {}, "at 0 vaxis Horizontal 1e-40\nat 0 padaxis 1e-320 -1e-50\n", kInput, 0, {}},
        Case{"AxisPastTheEndRuns", {}, "at 0 padaxis 5 -7\n", kInput, 0, {}},
        // The command line.
        Case{"SecondsNaN", {}, "", "--seconds nan", 2, {"--seconds", "'nan'"}},
        Case{"SecondsInfinite", {}, "", "--seconds inf", 2, {"--seconds", "'inf'"}},
        Case{"NegativeSeed", {}, "", "--seed -1 --seconds 0.1", 2, {"--seed", "'-1'"}},
        Case{"SeedTooLarge", {}, "", "--seed 18446744073709551616 --seconds 0.1", 2, {"--seed"}},
        Case{"WindowWithJunk", {}, "", "--window 800x600junk --seconds 0.1", 2, {"--window", "'800x600junk'"}},
        Case{"WindowTooLarge", {}, "", "--window 99999999999x600 --seconds 0.1", 2, {"--window"}},
        Case{"WindowBeyondAnyScreen", {}, "", "--window 16384x16384 --seconds 0.1", 2, {"--window", "7680x4320", "'16384x16384'"}},
        // Data folders named on the command line that are not there, or not folders.
        Case{"ContentFolderMissing", {}, "", "--content '$DIR/gone' --seconds 0.1", 2, {"--content", "/gone' is not a folder"}},
        Case{"AssetsFolderIsAFile", {}, "", "--assets '$DIR/content/game.json' --seconds 0.1", 2, {"--assets", "game.json' is not a folder"}},
        Case{"DumpIntoAMissingFolder", {}, "", "--seconds 0.1 --dump-file '$DIR/no/such/dump.json'", 2, {"--dump-file", "does not exist"}},
        // Outputs the player asked for that cannot be written end the run with a failure.
        Case{"RecordIntoAFullDisk", {}, "", "--seconds 0.3 --record /dev/full", 1, {"cannot write the recording to /dev/full"}},
        Case{"RecordIntoAMissingFolder", {}, "", "--seconds 0.1 --record '$DIR/no/such/run.input'", 2, {"--record", "does not exist"}},
        Case{"ScreenshotWithoutAWindow", {}, "", "--seconds 0.1 --screenshot '$DIR/shot.png'", 2, {"--screenshot", "--headless"}},
        Case{"ScreenshotIntoAMissingFolder", {}, "", "--seconds 0.1 --screenshot '$DIR/no/such/shot.png'", 2,
             {"--screenshot", "does not exist"}},
        // Content: numbers out of range, wrong shapes, settings of the wrong type.
        Case{"SceneNumberBeyondDouble", {{"scenes/Tiny.json", kSmallScene + R"({"name": "A", "position": [1e999, 0]}]})"}}, "",
             "--scene Tiny --seconds 0.1", 2, {"content/scenes/Tiny.json", "bad JSON"}},
        Case{"SceneNumberBeyondFloat", {{"scenes/Tiny.json", kSmallScene + R"({"name": "A", "position": [1e39, 0]}]})"}}, "",
             "--scene Tiny --seconds 0.1", 2, {"content/scenes/Tiny.json", "entity 'A'", "position", "1e+39"}},
        Case{"SceneLayerBeyondInt", {{"scenes/Tiny.json", kSmallScene + R"({"name": "A", "layer": 10000000000}]})"}}, "",
             "--scene Tiny --seconds 0.1", 2, {"content/scenes/Tiny.json", "entity 'A'", "layer", "10000000000"}},
        Case{"ScriptFieldBeyondFloat",
             {{"scenes/Tiny.json", kSmallScene + R"({"name": "A", "scripts": [{"class": "CameraFollow", "fields": {"smoothing": -1e300}}]}]})"}},
             "", "--scene Tiny --seconds 0.1", 2, {"content/scenes/Tiny.json", "entity 'A'", "smoothing"}},
        Case{"PartFieldOfTheWrongShape", {{"scenes/Tiny.json", kSmallScene + R"({"name": "A", "colliders": [{"size": {"x": 1}}]}]})"}},
             "", "--scene Tiny --seconds 0.1", 2, {"content/scenes/Tiny.json", "entity 'A'", "size"}},
        Case{"LayerPairOutOfRange", {{"scenes/Tiny.json", R"({"scene": "Tiny", "layerCollisionsOff": [[7, 4000000000]], "entities": []})"}},
             "", "--scene Tiny --seconds 0.1", 2, {"content/scenes/Tiny.json", "layerCollisionsOff"}},
        Case{"TemplateNumberBeyondDouble", {{"templates/Player.json", R"({"template": "Player", "entity": {"position": [0, 1e999]}})"}},
             "", kScene, 2, {"content/templates/Player.json", "bad JSON"}},
        Case{"TemplateEntityNotAnObject", {{"templates/Player.json", R"({"template": "Player", "entity": [1]})"}}, "", kScene, 2,
             {"content/templates/Player.json", "'entity'", "a list"}},
        Case{"TemplateNameNotAString", {{"templates/Player.json", R"({"template": 5, "entity": {}})"}}, "", kScene, 2,
             {"content/templates/Player.json", "'template'"}},
        Case{"GraphNumberBeyondDouble", {{"anim/player.json", R"({"sheet": "player", "states": {"Idle": {"speed": 1e999}}})"}}, "",
             kScene, 2, {"content/anim/player.json", "bad JSON"}},
        Case{"GraphNumberBeyondFloat", {{"anim/player.json", R"({"sheet": "player", "states": {"Idle": {"animation": "idle", "speed": 1e300}}, "default": "Idle"})"}},
             "", kScene, 2, {"content/anim/player.json", "speed"}},
        Case{"StartSceneNotAString", {{"game.json", R"({"startScene": 5, "adsGameId": "1234567"})"}}, "", "--seconds 0.1", 2,
             {"content/game.json", "'startScene'", "a number"}},
        // Content too big to play: refused at the load, before it takes gigabytes.
        Case{"ThousandsOfCrowsAtOnePoint", {{"scenes/Tiny.json", Crowd(2000)}}, "", "--scene Tiny --seconds 0.1", 2,
             {"content/scenes/Tiny.json", "more than 2000 entities created at once"}},
        Case{"AHundredCrowsStillPlay", {{"scenes/Tiny.json", Crowd(100)}}, "", "--scene Tiny --seconds 0.1", 0, {}},
        Case{"GameSettingsNotAnObject", {{"game.json", "[]"}}, "", "--seconds 0.1", 2, {"content/game.json"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What may stand where the game expects a file it reads: a pipe (which would block the open
// until something wrote to it), a folder, a file nobody may read. Each is refused with one line
// naming it; a store that cannot be read is played without, and left as it is.
TEST(BadInput, FilesThatAreNotPlainOrCannotBeReadAreRefusedByName) {
    auto fifo = [](const fs::path& f) {
        fs::create_directories(f.parent_path());
        fs::remove(f);
        ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
    };
    const std::string tiny = R"({"scene": "Tiny", "entities": []})";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;  // given the case folder
        std::string args;
        int code;
        std::vector<std::string> said;
    } cases[] = {
        {"profile a pipe", [&](const fs::path& d) { fifo(d / "profile.store"); }, "--seconds 0.3", 0,
         {"profile.store' cannot be read (not a plain file); playing without saving"}},
        {"options a pipe", [&](const fs::path& d) { fifo(d / "options.store"); }, "--seconds 0.3", 0,
         {"options.store' cannot be read (not a plain file)"}},
        {"scene a pipe", [&](const fs::path& d) { fifo(d / "content/scenes/Tiny.json"); }, "--scene Tiny --seconds 0.1", 2,
         {"content/scenes/Tiny.json: cannot be read (not a plain file)"}},
        {"game settings a pipe", [&](const fs::path& d) { fifo(d / "content/game.json"); }, "--seconds 0.1", 2,
         {"content/game.json: cannot be read (not a plain file)"}},
        {"bindings a pipe", [&](const fs::path& d) { fifo(d / "content/input/actions.json"); }, "--seconds 0.1", 0,
         {"input/actions.json: cannot be read (not a plain file); playing with the built-in bindings"}},
        {"input script a pipe", [&](const fs::path& d) { fifo(d / "case.input"); }, "--seconds 0.1 --input '$DIR/case.input'", 2,
         {"case.input: cannot be read (not a plain file)"}},
        {"override patch a pipe",
         [&](const fs::path& d) {
             std::ofstream(d / "content/scenes/Tiny.json") << tiny;
             fifo(d / "patch/scenes/Tiny.json");
         },
         "--scene Tiny --seconds 0.1 --override '$DIR/patch'", 2, {"patch/scenes/Tiny.json: cannot be read (not a plain file)"}},
        {"override patch a folder",
         [&](const fs::path& d) {
             std::ofstream(d / "content/scenes/Tiny.json") << tiny;
             fs::create_directories(d / "patch/scenes/Tiny.json");
         },
         "--scene Tiny --seconds 0.1 --override '$DIR/patch'", 2, {"patch/scenes/Tiny.json: cannot be read"}},
        {"override patch with a bad value",
         [&](const fs::path& d) {
             std::ofstream(d / "content/scenes/Tiny.json") << tiny;
             fs::create_directories(d / "patch/scenes");
             std::ofstream(d / "patch/scenes/Tiny.json") << R"({"add": [{"name": "A", "position": [1e39, 0]}]})";
         },
         "--scene Tiny --seconds 0.1 --override '$DIR/patch'", 2,
         {"content/scenes/Tiny.json as patched by ", "patch/scenes/Tiny.json", "entity 'A'", "position"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        GameRun r = RunGame(tmp, {}, "", c.args, [&] { c.make(tmp.dir); });
        ASSERT_TRUE(r.Exited()) << "killed (a hang the timeout ended?)\n" << r.err;
        EXPECT_EQ(r.Code(), c.code) << r.err;
        for (const auto& text : c.said) EXPECT_NE(r.err.find(text), std::string::npos) << "'" << text << "' not in:\n" << r.err;
    }
}

// The same for the files only a window reads: the sound clips and music tracks the mixer
// opens, the font, the sprite sheets and their pictures. The game runs in SDL's dummy window
// on a copy of the assets with a pipe in place of one file: it names that file once, says why,
// and plays on (a sheet the start scene draws from is a content error of the scene).
TEST(BadInput, AssetsThatAreNotPlainFilesAreRefusedByName) {
    const struct {
        const char* name;
        std::string file;  // under the assets
        int code;
        std::string said;  // once, after the assets folder's path
    } cases[] = {
        {"a sound clip", "audio/coin.wav", 0, "/audio/coin.wav: not a plain file"},
        {"a music track", "music/menu.ogg", 0, "/music/menu.ogg: not a plain file"},
        {"the font", "fonts/DejaVuSans.ttf", 0, "/fonts/DejaVuSans.ttf: not a plain file"},
        {"a sprite sheet", "sprites/ui.json", 0, "/sprites/ui.json: cannot be read (not a plain file)"},
        {"a sheet's picture", "sprites/arena.png", 2, "/sprites/arena.png' refused: cannot be read (not a plain file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        auto prepare = [&] {
            fs::copy(DRAUG_GAME_ASSETS_DIR, tmp.dir / "assets", fs::copy_options::recursive);
            fs::remove(tmp.dir / "assets" / c.file);
            ASSERT_EQ(::mkfifo((tmp.dir / "assets" / c.file).c_str(), 0644), 0);
        };
        GameRun r = RunGame(tmp, {}, "", "--assets '$DIR/assets' --seconds 1.5", prepare, /*window=*/true);
        ASSERT_TRUE(r.Exited()) << "killed (a hang the timeout ended?)\n" << r.err;
        EXPECT_EQ(r.Code(), c.code) << r.err;
        const std::string said = (tmp.dir / "assets").string() + c.said;
        size_t at = r.err.find(said);
        EXPECT_NE(at, std::string::npos) << "'" << said << "' not in:\n" << r.err;
        if (at != std::string::npos) { EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "told more than once:\n" << r.err; }
    }
}

// Files far beyond any real one are refused at once, before they take memory and minutes.
TEST(BadInput, OversizedFilesAreRefusedQuickly) {
    struct Big {
        const char* name;
        std::string file;  // under the case folder
        std::string args;
        std::string said;
    };
    const Big cases[] = {
        {"scene", "content/scenes/Huge.json", "--scene Huge --seconds 0.1", "content/scenes/Huge.json"},
        {"input script", "huge.input", "--scene SampleScene --seconds 0.1 --input '$DIR/huge.input'", "huge.input"},
    };
    for (const Big& b : cases) {
        SCOPED_TRACE(b.name);
        TempDir tmp;
        fs::create_directories(tmp.dir / fs::path(b.file).parent_path());
        {
            // 100 MB of whitespace: cheap to write, and valid if anything were to read it all.
            std::ofstream out(tmp.dir / b.file, std::ios::binary);
            std::string chunk(1 << 20, ' ');
            for (int i = 0; i < 100; ++i) out << chunk;
            out << "{}";
        }
        auto start = std::chrono::steady_clock::now();
        GameRun r = RunGame(tmp, {}, "", b.args);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(r.Exited()) << r.err;
        EXPECT_EQ(r.Code(), 2) << r.err;
        EXPECT_NE(r.err.find(b.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("MiB"), std::string::npos) << r.err;
        EXPECT_LT(seconds, 20) << "refusing should not read the file";
    }
}

}  // namespace
}  // namespace draug::test
