// The high-score board: the stored best score ranked among the five rivals, and what the
// pointer resting in the hall does (it is named in the log, and opens nothing).
#include <gtest/gtest.h>

#include <algorithm>

#include "HubWorld.h"
#include "hub/GameobjectTouchScript.h"
#include "hub/HighScoreScript.h"
#include "log/Log.h"

namespace draug::test {
namespace {

const char* kBoard = R"({"template": "ScoreBoard", "position": [-5, -3.2]})";

std::vector<std::string> Rows(const HubWorld& h) {
    std::vector<std::string> rows;
    for (int i = 0; i < 6; ++i) {
        std::string row = "ScoreBoard/ScorePanel/Row" + std::to_string(i) + "/";
        rows.push_back(h.Text(row + "Name") + " " + h.Text(row + "Score"));
    }
    return rows;
}

TEST(HighScoreBoard, RanksTheStoredHighScoreAmongTheRivals) {
    struct Case {
        int highScore;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"Bjørn 181076", "Ragnar 109120", "Erik 69370", "Harald 31411", "Halfdan 4672", "Player 0"}},
        {50000, {"Bjørn 181076", "Ragnar 109120", "Erik 69370", "Player 50000", "Harald 31411", "Halfdan 4672"}},
        {69370, {"Bjørn 181076", "Ragnar 109120", "Erik 69370", "Player 69370", "Harald 31411", "Halfdan 4672"}},
        {181077, {"Player 181077", "Bjørn 181076", "Ragnar 109120", "Erik 69370", "Harald 31411", "Halfdan 4672"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("high score " + std::to_string(c.highScore));
        HubWorld h(kBoard, {{"HighScore", c.highScore}});
        ASSERT_TRUE(h.loaded);
        EXPECT_EQ(Rows(h), c.rows);
        h.Frame(3);
        EXPECT_EQ(Rows(h), c.rows) << "the list is made once";
        EXPECT_FALSE(h.Shown("ScoreBoard/ScorePanel")) << "hidden until opened";
        EXPECT_EQ(h.w.Store().Keys(), std::vector<std::string>{"HighScore"}) << "the board writes nothing";
        EXPECT_EQ(h.w.Store().Get("HighScore"), c.highScore);
    }
}

// The pointer in the hall is named in the log once each time it comes to rest on another
// collider, and opens nothing.
TEST(HighScoreBoard, ThePointerIsNamedOncePerChangeAndOpensNothing) {
    HubWorld h(kBoard, {});
    ASSERT_TRUE(h.loaded);
    ASSERT_EQ(h.Piece("HighScoreBoard"), h.Find("ScoreBoard/HighScoreBoard")) << "the board itself bears the name";
    LogCapture log;

    struct Step {
        const char* what;
        Vec2 at;
        const char* line;  // the one line the step writes, "" for none
    } steps[] = {
        {"over the board", {-5, -2}, "I'm hitting HighScoreBoard"},
        {"still over the board, elsewhere on it", {-4.6f, -1}, ""},
        {"over the zone beside the board", {-6.7f, -1}, "I'm hitting ScoreBoard"},
        {"over nothing", {-5, 3}, ""},
        {"back over the board", {-5, -2}, "I'm hitting HighScoreBoard"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        log.Clear();
        h.PointerAt(s.at);
        h.Frame(30);
        EXPECT_FALSE(h.Shown("ScoreBoard/ScorePanel")) << "resting on the board opens nothing";
        ASSERT_EQ(log.Lines().size(), *s.line ? 1u : 0u);
        if (*s.line) { EXPECT_EQ(log.Lines()[0].text, s.line); }
    }

    // The player at the board: still nothing without a tap.
    log.Clear();
    h.PlayerTo({-5.5f, -3.2f, 0});
    h.Frame(10);
    EXPECT_TRUE(h.Shown("ScoreBoard/BoardExclamationMark"));
    EXPECT_FALSE(h.Shown("ScoreBoard/ScorePanel"));
    EXPECT_TRUE(log.Lines().empty()) << "the pointer has not moved";

    // Switched off at design time: it says nothing, even over the board.
    log.Clear();
    h.Find("ScoreBoard/BoardPointerOpener")->GetScript<game::GameobjectTouchScript>()->highScoreBoardOpen = true;
    h.PointerAt({-6.7f, -1});
    h.Frame(2);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace draug::test
