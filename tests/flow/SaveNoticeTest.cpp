// While progress cannot be saved the screen says so, once in each scene: the store could not
// be read at the start, or its writes fail (a full disk) until they work again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "../RefusingFiles.h"
#include "FlowTest.h"
#include "log/Log.h"
#include "progression/GameManagerScript.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {

// The notice's text while it shows, "" while it does not.
std::string Notice(const GameWorld& g) {
    const Entity* text = g.Find("NoticeText");
    if (!text || !text->ActiveInHierarchy()) return "";
    return text->GetComponent<Label>()->Text();
}

TEST(SaveNotice, AFullDiskIsShownOnceInEachSceneUntilWritingWorksAgain) {
    TempDir tmp;
    GameWorld g(tmp.dir / "profile.store");
    RefusingFiles disk;
    disk.full = false;
    g.store->UseFileLayer(disk);
    LogCapture log;
    ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
    Frames(g.world, 5);
    EXPECT_EQ(Notice(g), "") << "nothing to say while saving works";

    disk.full = true;
    game::GameManagerScript::Registered(g.world)->AddMoney(3);
    Frames(g.world, 2);
    EXPECT_EQ(Notice(g), "Progress cannot be saved right now");
    Frames(g.world, 7 * 60);
    EXPECT_EQ(Notice(g), "") << "it goes after a while";
    game::GameManagerScript::Registered(g.world)->AddMoney(3);
    Frames(g.world, 2);
    EXPECT_EQ(Notice(g), "") << "once in a scene";

    ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
    Frames(g.world, 2);
    EXPECT_EQ(Notice(g), "Progress cannot be saved right now") << "and again in the next";

    disk.full = false;
    game::GameManagerScript::Registered(g.world)->AddMoney(3);
    ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
    Frames(g.world, 2);
    EXPECT_EQ(Notice(g), "");
    EXPECT_EQ(SettingsStore(tmp.dir / "profile.store").Get("MoneyAmount"), 9) << "the coins kept in play were saved";
}

TEST(SaveNotice, AStoreThatCannotBeReadIsShownAtTheSceneStart) {
    TempDir tmp;
    ASSERT_EQ(::mkfifo((tmp.dir / "profile.store").c_str(), 0644), 0);
    LogCapture log;
    GameWorld g(tmp.dir / "profile.store");
    ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
    Frames(g.world, 2);
    EXPECT_EQ(Notice(g), "Progress could not be read: nothing will be saved");
}

// A profile the disk fails to read (EIO) is treated as one without permission: the game plays
// from defaults, says on screen that nothing is saved, and never sets the file aside or writes
// over it, so a later start that can read it finds the coins and upgrades it held.
TEST(SaveNotice, AProfileTheDiskFailsToReadIsNeverWrittenOver) {
    TempDir tmp;
    const std::filesystem::path file = tmp.dir / "profile.store";
    const std::string stored = "# draugheim store 1\nMaxHealth=200\nMoneyAmount=100\n";
    std::ofstream(file, std::ios::binary) << stored;
    RefusingFiles disk;
    disk.full = false;  // a write, were one made, would reach the file
    disk.readError = EIO;
    {
        LogCapture log;
        GameWorld g(file, disk);
        ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
        Frames(g.world, 2);
        EXPECT_EQ(Notice(g), "Progress could not be read: nothing will be saved");
        auto* profile = game::GameManagerScript::Registered(g.world);
        EXPECT_EQ(profile->currentMoney, 0) << "played from the defaults";
        profile->AddMoney(5);
        ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
        Frames(g.world, 2);
        EXPECT_EQ(Notice(g), "Progress could not be read: nothing will be saved") << "told again in the next scene";
        EXPECT_EQ(log.Count("Input/output error"), 1) << "the store tells why once";
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
    EXPECT_FALSE(std::filesystem::exists(tmp.dir / "profile.store.damaged"));
    SettingsStore readable(file);
    EXPECT_EQ(readable.Get("MoneyAmount"), 100);
    EXPECT_EQ(readable.Get("MaxHealth"), 200);
}

}  // namespace
}  // namespace draug::test
