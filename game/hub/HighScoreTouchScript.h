#pragma once
// The board's tap: opens the high-score panel while the board's exclamation mark shows. No sound.
#include "hub/HighScoreScript.h"
#include "hub/PanelTouchScript.h"

namespace draug::game {

inline constexpr char kHighScorePanelField[] = "highScoreScript";
using HighScoreTouchScript =
    PanelTouchScript<HighScoreScript, &HighScoreScript::OpenBoard, kHighScorePanelField>;

}  // namespace draug::game
