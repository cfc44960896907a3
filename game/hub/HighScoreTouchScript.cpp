#include "hub/HighScoreTouchScript.h"

#include "core/ScriptRegistry.h"

namespace draug::game {

HighScoreTouchScript::HighScoreTouchScript() : PanelTouchScript("highScoreScript") {}

void HighScoreTouchScript::Open(HighScoreScript& board) {
    board.highScoreBoardOpen = true;
    SetShown(board.highScoreBoard, true);
}

DRAUG_SCRIPT(HighScoreTouchScript);

}  // namespace draug::game
