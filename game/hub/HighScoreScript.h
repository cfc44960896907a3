#pragma once
// The longhouse's high-score board: the profile's best score ranked among five fixed rivals,
// in a panel of six rows (best first) built once when the board begins. Shows its exclamation
// mark while the player stands in its zone; the panel's close button calls CloseBoard.
//
// On a tie the rival's row comes first and the player's directly below it.
//
// Content: on the board entity, which carries a trigger zone in front of the board. The six
// name and six score labels are the fields "nameTexts[0]" .. "nameTexts[5]" and
// "scoreTexts[0]" .. "scoreTexts[5]", row 0 at the top.
#include <array>
#include <string>
#include <vector>

#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class HighScoreScript : public Script {
public:
    static constexpr int kRows = 6;

    bool highScoreBoardOpen = false;
    Ref<Entity> highScoreBoard;   // the panel; hidden when the scene starts
    Ref<Entity> exclamationMark;  // active while the player is inside the zone
    std::array<Ref<Label>, kRows> nameTexts;
    std::array<Ref<Label>, kRows> scoreTexts;

    HighScoreScript();

    // Shows the panel, without a sound; a tap on the board calls it (HighScoreTouchScript).
    void OpenBoard();
    void CloseBoard();

    void OnBegin() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    void MakeList();

    int playerHighScore = 0;
    std::vector<std::string> names;  // the rivals from the lowest score up; then with "Player"
    std::vector<int> scoreList;      // their scores; then with the player's, sorted
};

}  // namespace draug::game
