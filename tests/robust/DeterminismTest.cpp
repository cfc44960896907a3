// The same seed and the same input give the same game: two headless battles end in dumps and
// profiles identical byte for byte. (CI runs this in the sanitizer build too.)
#include <gtest/gtest.h>

#include "GameRun.h"

namespace draug::test {
namespace {

TEST(Determinism, TwoRunsWithOneSeedAndOneInputMatchByteForByte) {
    // A minute of the battle fought by the enemy tests' input script: spawns, hits, deaths,
    // drops, pick-ups and hit-stops all draw on the seeded generator or on game time.
    const std::string args = "--scene SampleScene --seed 11 --seconds 60 --input '" DRAUG_TEST_BATTLE_INPUT
                             "' --dump-file '$DIR/dump.json'";
    std::string dumps[2], profiles[2];
    for (int run = 0; run < 2; ++run) {
        TempDir tmp;
        GameRun r = RunGame(tmp, {}, "", args);
        ASSERT_TRUE(r.Exited() && r.Code() == 0) << r.err;
        dumps[run] = ReadAll(tmp.dir / "dump.json");
        profiles[run] = ReadAll(tmp.dir / "profile.store");
    }
    ASSERT_GT(dumps[0].size(), 1000u);
    EXPECT_NE(dumps[0].find("EnemyDraug(Clone)"), std::string::npos) << "the battle should have enemies in it";
    EXPECT_NE(profiles[0].find("MoneyAmount="), std::string::npos) << "coins should have been picked up";
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the two dumps differ";
    EXPECT_EQ(profiles[0], profiles[1]);
}

}  // namespace
}  // namespace draug::test
