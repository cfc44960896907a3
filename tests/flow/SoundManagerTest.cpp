// The class-wide sound player: exact names, the clip (or one of a pair) each plays, and one
// draw of the shared random generator on every call.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FlowTest.h"
#include "core/Random.h"
#include "presentation/SoundManager.h"

namespace draug::test {
namespace {
using game::SoundManager;

// The twenty-two clip resources; the device knows only these.
const std::vector<std::string> kClips = {
    "weapon", "jump", "enemyHit", "menuOk", "menuCancel", "enemyDeath", "playerDeath", "draugAttack1", "draugAttack2", "coin",
    "health", "witchAttack1", "witchAttack2", "shopUpgrade", "shopkeeper", "draugBossAttack1", "draugBossAttack2", "godAttack",
    "godDeath", "godThunder", "demonAttack", "fenrirAttack"};

// The device is declared before the world that is given its address, so it is destroyed after it.
struct Sounds {
    HeadlessAudioDevice audio{kClips};
    World world;
    Entity* player;
    Sounds() {
        world.SetAudio(&audio);
        player = world.CreateEntity("SoundManager");
        player->AddComponent<AudioSource>();
        player->AddScript<SoundManager>();
        // One frame lets the script begin, so the tests can play sounds as soon as the fixture is
        // built.
        Frame(world);
    }
    // Lists clips in the order played since the last ClearHistory, and fails the test if one was
    // not played as a one-shot.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (auto& p : audio.History()) {
            EXPECT_TRUE(p.oneShot);
            out.push_back(p.clip);
        }
        return out;
    }
};

TEST(SoundManager, EachNamePlaysItsOwnClipAndPairsPlayBothHalves) {
    const std::map<std::string, std::set<std::string>> table = {
        {"weapon", {"weapon"}}, {"jump", {"jump"}}, {"hit", {"enemyHit"}}, {"menuOk", {"menuOk"}},
        {"menuCancel", {"menuCancel"}}, {"enemyDeath", {"enemyDeath"}}, {"playerDeath", {"playerDeath"}},
        {"draugAttack", {"draugAttack1", "draugAttack2"}}, {"coinPick", {"coin"}}, {"healthPick", {"health"}},
        {"witchAttack", {"witchAttack1", "witchAttack2"}}, {"shopUpgrade", {"shopUpgrade"}}, {"shopkeeper", {"shopkeeper"}},
        {"draugBossAtt", {"draugBossAttack1", "draugBossAttack2"}}, {"fallenGodAttack", {"godAttack"}},
        {"fallenGodDeath", {"godDeath"}}, {"godThunder", {"godThunder"}}, {"demonAttack", {"demonAttack"}},
        {"fenrirAttack", {"fenrirAttack"}}};
    // A map silently drops a repeated key, so a name entered twice in the table would show up here
    // as a smaller size.
    ASSERT_EQ(table.size(), 19u);
    Sounds s;
    // A fixed seed keeps the split between paired clips the same on every run.
    Random::Seed(7);
    for (const auto& [name, clips] : table) {
        SCOPED_TRACE(name);
        s.audio.ClearHistory();
        std::map<std::string, int> counts;
        for (int i = 0; i < 200; ++i) SoundManager::PlaySound(s.world, name);
        for (auto& c : s.Played()) ++counts[c];
        std::set<std::string> heard;
        for (auto& [c, n] : counts) heard.insert(c);
        EXPECT_EQ(heard, clips);
        // The set comparison above would miss a call that played nothing or two clips; the total
        // of 200 catches it.
        EXPECT_EQ(s.Played().size(), 200u) << "one clip per call";
        if (clips.size() == 2) {
            // The two counts add up to 200, so both being above 70 puts each between 71 and 129.
            for (auto& [c, n] : counts) EXPECT_GT(n, 70) << c << ": each half about equally often";
        }
    }
}

TEST(SoundManager, EveryCallDrawsOnceAndOnlyExactNamesPlay) {
    Sounds s;
    Random::Seed(3);
    // Near misses: wrong case, a trailing space, empty, null, and clip names that are not sound
    // names ("enemyHit" is played by "hit", "coin" by "coinPick").
    const char* names[] = {"Jump", "enemyHit", "coin", "weapon ", "", "WEAPON", nullptr, "weapon", "draugAttack"};
    for (const char* n : names) {
        uint64_t before = Random::Draws();
        SoundManager::PlaySound(s.world, n);
        EXPECT_EQ(Random::Draws(), before + 1) << (n ? n : "(null)");
    }
    // The history is not cleared inside the loop, so this counts all nine calls together.
    EXPECT_EQ(s.Played().size(), 2u) << "only \"weapon\" and \"draugAttack\" are sound names";
    EXPECT_EQ(s.Played().front(), "weapon");
}

TEST(SoundManager, AfterItsSceneIsGoneASoundPlaysNothingUntilTheNextOneBegins) {
    Sounds s;
    s.player->Destroy();
    // The frame carries out the pending destruction before the next sound is asked for.
    Frame(s.world);
    uint64_t before = Random::Draws();
    SoundManager::PlaySound(s.world, "weapon");
    EXPECT_TRUE(s.Played().empty()) << "the old scene's source is gone";
    EXPECT_EQ(Random::Draws(), before + 1);

    Entity* next = s.world.CreateEntity("SoundManager");
    next->AddComponent<AudioSource>();
    next->AddScript<SoundManager>();
    Frame(s.world);
    SoundManager::PlaySound(s.world, "coinPick");
    // The history was never cleared, so this also shows that the earlier "weapon" was dropped and
    // not played late.
    EXPECT_EQ(s.Played(), std::vector<std::string>{"coin"});
}

}  // namespace
}  // namespace draug::test
