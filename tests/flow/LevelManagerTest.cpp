// The battle's bookkeeping: the hit-stop on game time, the game-over texts and the high
// score, and the rewarded video that pays the battle's coins once more.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <functional>

#include "FlowTest.h"
#include "ads/AdsSystem.h"
#include "ads/ScriptedAdsService.h"
#include "log/Log.h"
#include "progression/AdsManager.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "progression/MenuScript.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {
using game::AdsManager;
using game::GameManagerScript;
using game::LevelManagerScript;
using game::MenuScript;

// Stands for the player's or an enemy's health script: starts hit-stop requests on itself.
class Hitter : public Script {
public:
    Ref<LevelManagerScript> lm;
    void Hit(float delay) {
        // While damageEffetBool is up, a hit starts no new sequence, so hit-stops never stack. The
        // sequence is started on this script and not on the level manager, so destroying the
        // hitter ends a delay that is still counting.
        if (!lm->damageEffetBool) Start(lm->DamageEffectDelay(delay));
    }
};

// The battle's scripts wired by hand in a bare world, with an ads service whose readiness and
// result the test picks. The raw pointers own nothing: the entities belong to world, the service
// to adsSystem. log stands first so that it already captures while the constructor runs; the count
// of "Ads are ready" relies on that.
struct Battle {
    LogCapture log;
    World world;
    ScriptedAdsService* ads = nullptr;
    std::unique_ptr<AdsSystem> adsSystem;
    GameManagerScript* profile = nullptr;
    LevelManagerScript* lm = nullptr;
    Hitter* hitter = nullptr;
    Entity *adDialog = nullptr, *lmEntity = nullptr;
    Label *score, *high, *final, *money, *coins;

    explicit Battle(bool adReady = true, ShowResult result = ShowResult::Finished, int storedHighScore = 0) {
        auto service = std::make_unique<ScriptedAdsService>("7654321");
        // Taken before the move below empties service; it stays valid as long as adsSystem lives.
        ads = service.get();
        ads->SetReady(adReady);
        ads->result = result;
        adsSystem = std::make_unique<AdsSystem>(world, std::move(service));
        world.AddSystem(adsSystem.get());
        // Zero leaves the key absent instead of storing 0, a difference the game-over test checks
        // with Has. The value goes in before the profile script is added, so the script can find
        // it from its start.
        if (storedHighScore) world.Store().Set("HighScore", storedHighScore);

        profile = world.CreateEntity("GameManager")->AddScript<GameManagerScript>();
        auto label = [&](const char* name) { return world.CreateEntity(name)->AddComponent<Label>(); };
        score = label("Score");
        high = label("HighScoreText");
        final = label("FinalScore");
        money = label("Money");
        coins = label("AdsMoney");
        adDialog = world.CreateEntity("AdDialog");
        adDialog->SetActive(false);
        auto* menu = world.CreateEntity("Menu")->AddScript<MenuScript>();
        menu->adsDialog = adDialog;

        lmEntity = world.CreateEntity("LevelManager");
        lm = lmEntity->AddScript<LevelManagerScript>();
        lm->scoreText = score;
        lm->hightScoreText = high;
        lm->gameOverScoreText = final;
        lm->moneyText = money;
        lm->adsMoneyText = coins;
        lmEntity->AddScript<AdsManager>()->adDialog = adDialog;
        hitter = world.CreateEntity("Enemy")->AddScript<Hitter>();
        hitter->lm = lm;
        Frames(world, 2);
    }
    // adsSystem is declared after world and so is destroyed first; the world has to let go of its
    // raw pointer before that.
    ~Battle() { world.RemoveSystem(adsSystem.get()); }

    void PickUpCoin(int value) {  // what a coin does when the player touches it
        // Both calls are needed: the profile keeps the player's whole money, the level manager
        // counts what this battle earned, which is the amount a finished video pays again.
        profile->AddMoney(value);
        lm->CoinPickedUp(value);
    }
    // Real seconds of 10 ms frames until `done` holds (at most `limit`).
    double RealSecondsUntil(const std::function<bool()>& done, double limit = 5) {
        // done is asked before each frame, so a condition that already holds gives 0, and one that
        // never comes true gives about limit, which fails the caller's EXPECT_NEAR. Results are
        // whole 10 ms frames, hence the tolerance of 0.011 in the callers.
        double start = world.RealTime();
        while (!done() && world.RealTime() - start < limit) Frame(world, 0.01f);
        return world.RealTime() - start;
    }
};

TEST(HitStop, SlowsTheGameToOneTenthForTwoTenthsOfARealSecondAfterTheDelay) {
    struct Case {
        float scale;   // the game's speed when the hit lands
        float delay;   // the requester's delay, game seconds
        double total;  // real seconds until the hit-stop is over
    };
    // The delay is game time, so it is divided by the scale; the slow-down adds 0.02 game seconds
    // at one tenth, 0.2 real ones. At scale 0.1 a delay of 0.05 takes 0.5 real seconds, 0.7 in
    // total.
    for (Case c : {Case{1, 0.2f, 0.4}, Case{1, 0.05f, 0.25}, Case{0.1f, 0.05f, 0.7}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " delay " << c.delay);
        Battle b;
        b.world.SetTimeScale(c.scale);
        b.hitter->Hit(c.delay);
        EXPECT_TRUE(b.lm->damageEffetBool) << "raised at the request";
        EXPECT_EQ(b.world.TimeScale(), c.scale);
        double start = b.world.RealTime(), slowFrom = -1;
        while (b.lm->damageEffetBool && b.world.RealTime() - start < 5) {
            Frame(b.world, 0.01f);
            // Keeps the first moment the slow speed is seen. In the case that begins at 0.1 this
            // is the first frame, which says nothing about the delay, so the check below is for
            // scale 1.
            if (slowFrom < 0 && b.world.TimeScale() == 0.1f) slowFrom = b.world.RealTime() - start;
        }
        EXPECT_NEAR(b.world.RealTime() - start, c.total, 0.011);
        if (c.scale == 1) {
            EXPECT_NEAR(slowFrom, c.delay, 0.011) << "the slow-down begins after the delay";
        }
        // Full speed is expected even where the hit landed at 0.1: the hit-stop ends at 1, not at
        // the speed it found.
        EXPECT_EQ(b.world.TimeScale(), 1);
    }
}

TEST(HitStop, APendingHitStopStandsStillWhileTheGameIsPaused) {
    Battle b;
    b.world.SetTimeScale(0);  // the pause menu is open
    b.hitter->Hit(0.05f);
    // Two real seconds, far longer than the delay, yet no game time passes at scale 0.
    Frames(b.world, 120);
    EXPECT_EQ(b.world.TimeScale(), 0) << "no slow-down while paused";
    EXPECT_TRUE(b.lm->damageEffetBool);
    b.world.SetTimeScale(1);  // closed again
    // The whole delay is still to come, since none of it ran during the pause.
    double slowAfter = b.RealSecondsUntil([&] { return b.world.TimeScale() == 0.1f; });
    EXPECT_NEAR(slowAfter, 0.05, 0.011);
    // Paused during the slow-down itself: it waits, then finishes its 0.02 game seconds.
    Frame(b.world, 0.05f);
    b.world.SetTimeScale(0);
    Frames(b.world, 60);
    EXPECT_TRUE(b.lm->damageEffetBool);
    b.world.SetTimeScale(1);  // the menu closed: the rest passes at full speed
    // The 0.05 s frame at one tenth used 0.005 of the 0.02 game seconds; the remaining 0.015 now
    // pass at scale 1.
    double rest = b.RealSecondsUntil([&] { return !b.lm->damageEffetBool; });
    EXPECT_NEAR(rest, 0.015, 0.011);
    EXPECT_EQ(b.world.TimeScale(), 1);
}

TEST(HitStop, ASecondHitDuringTheFirstAsksForNothing) {
    Battle b;
    b.hitter->Hit(0.2f);
    for (int i = 0; i < 5; ++i) Frame(b.world, 0.01f);
    size_t running = b.world.RunningSequenceCount();
    b.hitter->Hit(0.2f);
    EXPECT_EQ(b.world.RunningSequenceCount(), running);
    double total = b.RealSecondsUntil([&] { return !b.lm->damageEffetBool; });
    // Five frames used 0.05 of the first delay, so 0.15 remain before the 0.2 of slow-down. A
    // second hit that restarted the delay would give 0.4.
    EXPECT_NEAR(total, 0.15 + 0.2, 0.02);
}

TEST(HitStop, ARequesterRemovedBeforeTheSlowDownLeavesLaterHitsTheirHitStop) {
    Battle b;
    b.hitter->Hit(0.2f);
    b.hitter->GetEntity().Destroy();  // the enemy is gone before its hit-stop began
    Frames(b.world, 40);
    EXPECT_EQ(b.world.TimeScale(), 1);
    // If the flag stayed up, the guard in Hit would turn away every later hit.
    EXPECT_FALSE(b.lm->damageEffetBool);
}

TEST(HitStop, ASlowDownCutShortStillGivesTheGameItsSpeedBack) {
    Battle b;
    b.hitter->Hit(0.01f);
    b.RealSecondsUntil([&] { return b.world.TimeScale() == 0.1f; });
    b.lmEntity->SetActive(false);  // the level manager's sequences end with it
    // No frame runs in between: speed and flag must be restored by the deactivation itself.
    EXPECT_EQ(b.world.TimeScale(), 1);
    EXPECT_FALSE(b.lm->damageEffetBool);
}

TEST(GameOver, HeadingFinalScoreAndCoinsAndTheHighScoreOnlyWhenBeaten) {
    struct Case {
        int score, stored;
        const char* heading;
        int highAfter;
    };
    // An equal score, 50 against 50, is no new record, and neither is 0 with nothing stored.
    for (Case c : {Case{50, 50, "Score ", 50}, Case{51, 50, "New High Score ", 51}, Case{10, 50, "Score ", 50},
                   Case{0, 0, "Score ", 0}}) {
        SCOPED_TRACE(c.score);
        Battle b(true, ShowResult::Finished, c.stored);
        for (int v : {5, 10, 1}) b.PickUpCoin(v);
        // Two steps show that UpdateScore adds to the score instead of replacing it; for the score
        // 0 they are -1 and 1.
        b.lm->UpdateScore(c.score - 1);
        b.lm->UpdateScore(1);
        EXPECT_EQ(b.score->Text(), std::to_string(c.score));
        b.money->SetText("kept");
        b.lm->GameOverScores();
        EXPECT_EQ(b.high->Text(), c.heading);
        EXPECT_EQ(b.final->Text(), std::to_string(c.score));
        EXPECT_EQ(b.coins->Text(), "16") << "coins by their value, as the money in the corner counts them";
        EXPECT_EQ(b.profile->highScore, c.highAfter);
        // With 0 and nothing stored the key must stay absent: an unbeaten high score is not
        // written.
        EXPECT_EQ(b.world.Store().Has("HighScore"), c.stored != 0 || c.highAfter != c.stored);
        EXPECT_EQ(b.world.Store().Get("HighScore"), c.highAfter);
        EXPECT_EQ(b.money->Text(), "kept") << "the money label is not touched";
    }
}

TEST(GameOver, AScorePastTheIntRangeStopsAtItsEndAndIsStoredSo) {
    Battle b(true, ShowResult::Finished, 50);
    b.lm->UpdateScore(std::numeric_limits<int>::max());
    // A plain int addition would overflow here, which is undefined behaviour in C++; the sum has
    // to stop at the maximum.
    b.lm->UpdateScore(1000);
    EXPECT_EQ(b.score->Text(), std::to_string(std::numeric_limits<int>::max()));
    b.lm->GameOverScores();
    EXPECT_EQ(b.world.Store().Get("HighScore"), std::numeric_limits<int>::max());
}

TEST(RewardedVideo, DoublesTheCoinsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool ready;
        ShowResult result;
        bool dialogOffered;
        int moneyAfter;
        bool dialogAfter;
        const char* logged;
    };
    // The coins 5, 10 and 1 make 16, and a finished video pays them again for 32. After a skipped
    // or failed one the dialog stays open, so the player can try again.
    const Case cases[] = {
        {"not ready", false, ShowResult::Finished, false, 16, false, "Ad not ready"},
        {"finished", true, ShowResult::Finished, true, 32, false, "Video started"},
        {"skipped", true, ShowResult::Skipped, true, 16, true, "Video started"},
        {"failed", true, ShowResult::Failed, true, 16, true, "Video started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b(c.ready, c.result);
        EXPECT_EQ(b.log.Count("Ads are ready"), c.ready ? 1 : 0);
        for (int v : {5, 10, 1}) b.PickUpCoin(v);
        b.lm->GameOverScores();
        EXPECT_EQ(b.adDialog->ActiveSelf(), c.dialogOffered);
        b.lm->DoubleMoney();
        // The video's outcome arrives during later frames, not inside DoubleMoney.
        Frames(b.world, 3);
        EXPECT_EQ(b.profile->currentMoney, c.moneyAfter);
        EXPECT_EQ(b.world.Store().Get("MoneyAmount"), c.moneyAfter);
        EXPECT_EQ(b.adDialog->ActiveSelf(), c.dialogAfter);
        EXPECT_EQ(b.log.Count(c.logged), 1);
        EXPECT_EQ(b.money->Text(), "16") << "the reward does not refresh the money label";
        EXPECT_EQ(b.ads->Shown().size(), c.ready ? 1u : 0u);
        EXPECT_EQ(b.coins->Text(), c.moneyAfter == 32 ? "16 + 16" : "16") << "what the video added shows";
    }
}

TEST(RewardedVideo, IsNotOfferedWhenTheBattleEarnedNothing) {
    Battle b(true, ShowResult::Finished);
    b.lm->GameOverScores();
    // An ad is ready here, so it is the empty coin count that keeps the dialog closed.
    EXPECT_FALSE(b.adDialog->ActiveSelf());
    EXPECT_EQ(b.coins->Text(), "0");
}

TEST(RewardedVideo, ASkippedVideoCanBeTriedAgain) {
    Battle b(true, ShowResult::Skipped);
    b.PickUpCoin(4);
    b.lm->GameOverScores();
    b.lm->DoubleMoney();
    Frames(b.world, 2);
    EXPECT_EQ(b.profile->currentMoney, 4);
    // The service uses this result for the next video, which takes the money from 4 to 8.
    b.ads->result = ShowResult::Finished;
    b.lm->DoubleMoney();
    Frames(b.world, 2);
    EXPECT_EQ(b.profile->currentMoney, 8);
    EXPECT_FALSE(b.adDialog->ActiveSelf());
}

TEST(RewardedVideo, ServiceErrorsAreLoggedAndAFinishAfterTheBattleIsGoneDoesNothing) {
    Battle b;
    b.ads->FailWith("no network");
    Frame(b.world);
    ASSERT_EQ(b.log.Count("Error no network"), 1);
    // The ASSERT above ensures that one line matches, so the level is really checked.
    for (auto& l : b.log.Lines())
        if (l.text == "Error no network") {
            EXPECT_EQ(l.level, LogLevel::Error);
        }

    b.PickUpCoin(2);
    b.lm->DoubleMoney();
    b.lmEntity->Destroy();  // the scene goes before the video's end is reported
    Frames(b.world, 3);
    EXPECT_EQ(b.profile->currentMoney, 2);
    EXPECT_EQ(b.log.Count("Video started"), 0);
    // AdsManager sat on the destroyed entity; a listener left behind would have the service call
    // into a script that is gone.
    EXPECT_EQ(b.ads->ListenerCount(), 0u);
}

}  // namespace
}  // namespace draug::test
