// The high-score board: the stored best score ranked among the five rivals, and the pointer
// opener that shows the panel while the pointer rests on the board.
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

int Lines(const LogCapture& log, const std::string& text) {
    const auto& lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

TEST(HighScoreBoard, PointerOnTheBoardReopensThePanelEveryFrame) {
    HubWorld h(kBoard, {});
    ASSERT_TRUE(h.loaded);
    ASSERT_EQ(h.Piece("HighScoreBoard"), h.Find("ScoreBoard/HighScoreBoard")) << "the board itself bears the name";
    auto* scores = h.Piece("ScoreBoard")->GetScript<game::HighScoreScript>();
    LogCapture log;

    // Over the board: the panel opens without the mark, and again after each close.
    h.PointerAt({-5, -2});
    h.Frame();
    EXPECT_TRUE(h.Shown("ScoreBoard/ScorePanel"));
    EXPECT_FALSE(h.Shown("ScoreBoard/BoardExclamationMark"));
    for (int i = 0; i < 3; ++i) {
        h.PressButton("BoardCloseButton");
        EXPECT_TRUE(h.Shown("ScoreBoard/ScorePanel")) << "closed and shown again in the same frame";
        EXPECT_FALSE(scores->highScoreBoardOpen) << "the pointer opener sets no flag";
    }
    EXPECT_EQ(Lines(log, "I'm hitting HighScoreBoard"), 4) << "one line a frame";

    // Over the board's zone beside the board: named, but not the board.
    log.Clear();
    h.PointerAt({-6.7f, -1});
    h.PressButton("BoardCloseButton");
    h.Frame(2);
    EXPECT_FALSE(h.Shown("ScoreBoard/ScorePanel"));
    EXPECT_EQ(Lines(log, "I'm hitting ScoreBoard"), 3);

    // Over nothing: no line at all, and a close lasts.
    log.Clear();
    h.PointerAt({-5, 3});
    h.Frame(3);
    EXPECT_FALSE(h.Shown("ScoreBoard/ScorePanel"));
    EXPECT_TRUE(log.Lines().empty());

    // Switched off at design time: it does nothing, even over the board.
    h.Find("ScoreBoard/BoardPointerOpener")->GetScript<game::GameobjectTouchScript>()->highScoreBoardOpen = true;
    h.PointerAt({-5, -2});
    h.Frame(2);
    EXPECT_FALSE(h.Shown("ScoreBoard/ScorePanel"));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace draug::test
