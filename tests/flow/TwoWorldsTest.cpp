// Two games side by side in one process: each world keeps its own profile, plays its sounds on
// its own device and reads its own player's options, whichever was made or began last.
#include <gtest/gtest.h>

#include "FlowTest.h"
#include "log/Log.h"
#include "presentation/SoundManager.h"
#include "progression/GameManagerScript.h"
#include "ui/PlayerOptions.h"

namespace draug::test {
namespace {
using game::GameManagerScript;
using game::SoundManager;

std::vector<std::string> Clips(const HeadlessAudioDevice& audio) {
    std::vector<std::string> out;
    for (auto& p : audio.History()) out.push_back(p.clip);
    return out;
}

TEST(TwoWorlds, EachKeepsItsOwnProfileSoundsAndOptions) {
    LogCapture log;
    GameWorld a, b;
    a.store->Set("MoneyAmount", 40);
    b.store->Set("MoneyAmount", 7);
    PlayerOptions optionsA(""), optionsB("");
    optionsA.UseIn(a.world);
    optionsB.UseIn(b.world);
    optionsA.Set("LargeText", 1);
    optionsB.Set("ScreenShake", 0);
    ASSERT_TRUE(a.world.LoadSceneNow("SampleScene"));
    ASSERT_TRUE(b.world.LoadSceneNow("SampleScene"));
    for (int i = 0; i < 30; ++i) {  // half a second: well past a second profile's end
        Frame(a.world);
        Frame(b.world);
    }

    GameManagerScript* profileA = GameManagerScript::Registered(a.world);
    GameManagerScript* profileB = GameManagerScript::Registered(b.world);
    ASSERT_NE(profileA, nullptr);
    ASSERT_NE(profileB, nullptr);
    EXPECT_NE(profileA, profileB);
    EXPECT_FALSE(profileA->GetEntity().IsDestroyPending());
    EXPECT_FALSE(profileB->GetEntity().IsDestroyPending()) << "the second world's profile stays";
    EXPECT_EQ(a.world.FindScript<GameManagerScript>(), profileA);
    EXPECT_EQ(b.world.FindScript<GameManagerScript>(), profileB);
    EXPECT_EQ(profileA->currentMoney, 40);
    EXPECT_EQ(profileB->currentMoney, 7);
    profileA->AddMoney(5);
    EXPECT_EQ(a.store->Get("MoneyAmount", -1), 45);
    EXPECT_EQ(b.store->Get("MoneyAmount", -1), 7);

    // b's sound player began last; a's sounds still play on a's device.
    a.audio.ClearHistory();
    b.audio.ClearHistory();
    SoundManager::PlaySound(a.world, "jump");
    SoundManager::PlaySound(b.world, "coinPick");
    SoundManager::PlaySound(a.world, "weapon");
    EXPECT_EQ(Clips(a.audio), (std::vector<std::string>{"jump", "weapon"}));
    EXPECT_EQ(Clips(b.audio), std::vector<std::string>{"coin"});

    // optionsB were made last; each world still reads its own.
    EXPECT_EQ(PlayerOptions::Of(a.world), &optionsA);
    EXPECT_EQ(PlayerOptions::Of(b.world), &optionsB);
    EXPECT_FLOAT_EQ(PlayerOptions::TextScale(a.world), 1.25f);
    EXPECT_FLOAT_EQ(PlayerOptions::TextScale(b.world), 1.0f);
    EXPECT_TRUE(PlayerOptions::On(a.world, "ScreenShake"));
    EXPECT_FALSE(PlayerOptions::On(b.world, "ScreenShake"));
    for (auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace draug::test
