/*
 * Ranks the player once, when the board begins: the score joins the rivals' and is sorted, the
 * name is inserted at the matching index, and both lists are reversed and written to the labels
 * row by row. From the sort on, one index must mean the same person in names and scoreList.
 * Opening, closing and the zone events only switch entities on and off and never rebuild the rows.
 */
#include "hub/HighScoreScript.h"

#include <algorithm>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "log/Log.h"
#include "progression/GameManagerScript.h"

namespace draug::game {

// Names run from the lowest rival up, scores from the highest down, so equal positions do not
// match yet. The ascending sort in OnBegin pairs the first name with 4672 and the last with
// 181076.
HighScoreScript::HighScoreScript()
    : names{"Halfdan", "Harald", "Erik", "Ragnar", "Bjørn"}, scoreList{181076, 109120, 69370, 31411, 4672} {}

void HighScoreScript::OnBegin() {
    GameManagerScript* profile = GetWorld().FindScript<GameManagerScript>();
    if (!profile) {
        Log::Warning("HighScoreScript on '" + GetEntity().Path() + "': no GameManagerScript in the scene");
        return;
    }
    playerHighScore = profile->highScore;
    scoreList.push_back(playerHighScore);
    std::sort(scoreList.begin(), scoreList.end());
    MakeList();
}

// Expects scoreList sorted with the player's score already in it, and names still without the
// player. It may run only once, since another run would insert "Player" again.
void HighScoreScript::MakeList() {
    // The player's name goes where its score stands in the ascending list: at the first equal
    // score, so that on a tie it ends up below the rival once the lists are reversed.
    auto at = std::find(scoreList.begin(), scoreList.end(), playerHighScore);
    // A score of 50000 sorts to index 2, after 4672 and 31411; once the six entries are reversed,
    // the player stands in row 3, counted from 0.
    names.insert(names.begin() + (at - scoreList.begin()), "Player");
    std::reverse(names.begin(), names.end());
    std::reverse(scoreList.begin(), scoreList.end());
    const size_t rows = std::min({names.size(), scoreList.size(), static_cast<size_t>(kRows)});
    for (size_t i = 0; i < rows; ++i) {
        hub::SetText(nameTexts[i], names[i]);
        hub::SetNumber(scoreTexts[i], scoreList[i]);
    }
}

void HighScoreScript::OpenBoard() {
    highScoreBoardOpen = true;
    SetShown(highScoreBoard, true);
}

void HighScoreScript::CloseBoard() {
    SetShown(highScoreBoard, false);
    highScoreBoardOpen = false;
}

void HighScoreScript::OnZoneEnter(const ZoneEvent& other) {
    if (other.tag == "Player") SetShown(exclamationMark, true);
}

void HighScoreScript::OnZoneExit(const ZoneEvent& other) {
    if (other.tag == "Player") SetShown(exclamationMark, false);
}

void HighScoreScript::Reflect(Reflector& r) {
    auto indexed = [](const char* field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; };
    r.Field("highScoreBoardOpen", highScoreBoardOpen);
    r.Field("highScoreBoard", highScoreBoard);
    r.Field("exclamationMark", exclamationMark);
    for (size_t i = 0; i < nameTexts.size(); ++i) r.Field(indexed("nameTexts", i).c_str(), nameTexts[i]);
    for (size_t i = 0; i < scoreTexts.size(); ++i) r.Field(indexed("scoreTexts", i).c_str(), scoreTexts[i]);
    r.Field("playerHighScore", playerHighScore);
    for (size_t i = 0; i < names.size(); ++i) r.Field(indexed("names", i).c_str(), names[i]);
    for (size_t i = 0; i < scoreList.size(); ++i) r.Field(indexed("scoreList", i).c_str(), scoreList[i]);
    r.Operation("CloseBoard", [this] { CloseBoard(); });
}

DRAUG_SCRIPT(HighScoreScript);

}  // namespace draug::game
