// While progress cannot be saved the screen says so, once in each scene: the store could not
// be read at the start, or its writes fail (a full disk) until they work again.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace draug::test
