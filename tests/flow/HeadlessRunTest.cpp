// The game itself, run headless: a battle for two seconds ends with a dump that parses and
// holds the arena; the default start goes from the start menu into the longhouse.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FlowTest.h"

namespace draug::test {
namespace {

// Runs the game through the shell and returns its exit code. The arguments go to the shell as they
// are, so callers can redirect output but must quote their paths. std::system returns a wait
// status that has to be unpacked; -1 stands for an end without an exit code and so matches no
// expected result.
int RunGame(const std::string& args) {
    std::string cmd = std::string("'") + DRAUG_TEST_GAME_EXE + "' " + args;
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

nlohmann::json ReadDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);  // throws on anything that is not JSON
}

// The dump must hold "entities", since operator[] cannot add a missing key to a const json. An
// entity without a name counts as "" instead of throwing.
bool HasEntity(const nlohmann::json& dump, const std::string& name) {
    for (auto& e : dump["entities"])
        if (e.value("name", "") == name) return true;
    return false;
}

TEST(HeadlessRun, ABattleOfTwoSecondsDumpsTheArena) {
    TempDir tmp;
    auto dump = tmp.dir / "dump.json";
    // The data folder is the throwaway one, so the run does not use a player's saved files.
    // Without exit code 0 there is no dump worth reading, hence the ASSERT.
    ASSERT_EQ(RunGame("--headless --scene SampleScene --seconds 2 --seed 1 --data-dir '" + tmp.dir.string() + "' --dump-file '" +
                      dump.string() + "' 2>'" + (tmp.dir / "log.txt").string() + "'"),
              0);
    nlohmann::json j;
    ASSERT_NO_THROW(j = ReadDump(dump));
    EXPECT_EQ(j["scene"], "SampleScene");
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 0.05);
    EXPECT_TRUE(HasEntity(j, "EnemySpawner"));
    EXPECT_TRUE(HasEntity(j, "LevelManager"));
}

TEST(HeadlessRun, DumpEveryWritesOneDumpALineAndTheEndOfRunDumpLast) {
    TempDir tmp;
    auto dump = tmp.dir / "dumps.jsonl";
    const std::string common = "--headless --scene SampleScene --seconds 2 --seed 1 --data-dir '" + tmp.dir.string() + "' ";
    ASSERT_EQ(RunGame(common + "--dump-every 0.5 --dump-file '" + dump.string() + "' 2>/dev/null"), 0);
    std::ifstream in(dump);
    std::vector<double> times;
    // Each line is parsed by itself, so a dump spread over several lines would fail here.
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(line));
        EXPECT_TRUE(HasEntity(j, "EnemySpawner"));
        times.push_back(j["time"].get<double>());
    }
    // The end of the run falls on the fourth interval, and the two must not give a fifth line.
    ASSERT_EQ(times.size(), 4u) << "at 0.5, 1 and 1.5 s, and the end of the run";
    // Index 0 expects 0.5 s and index 3 expects 2.0 s, so the order of the lines is checked too.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.5 * static_cast<double>(i + 1), 0.02);

    // Number parsers such as strtod accept "nan" and "inf", so these need a refusal of their own
    // beside zero, a negative number and plain text.
    for (const char* bad : {"0", "-1", "nan", "inf", "soon"})
        EXPECT_EQ(RunGame(common + "--dump-every " + bad + " 2>/dev/null >/dev/null"), 2) << bad;
}

TEST(HeadlessRun, TheGameStartsInTheStartMenuAndPlayLeadsIntoTheLonghouse) {
    TempDir tmp;
    auto input = tmp.dir / "play.input";
    // The stream closes with this statement, before the game opens the script. The press at 0.3 s
    // leaves 0.7 s of the run for the change of scene.
    std::ofstream(input) << "at 0.3 ui PlayButton\n";
    auto dump = tmp.dir / "dump.json";
    ASSERT_EQ(RunGame("--headless --seconds 1 --input '" + input.string() + "' --data-dir '" + tmp.dir.string() +
                      "' --dump-file '" + dump.string() + "' 2>'" + (tmp.dir / "log.txt").string() + "'"),
              0);
    nlohmann::json j = ReadDump(dump);
    EXPECT_EQ(j["scene"], "Longhouse_2");
    EXPECT_TRUE(HasEntity(j, "Portal"));
    EXPECT_FALSE(std::filesystem::exists(tmp.dir / "profile.store")) << "nothing changed, nothing written";
}

}  // namespace
}  // namespace draug::test
