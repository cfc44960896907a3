#pragma once
// The board's tap: opens the high-score panel while the board's exclamation mark shows. No sound.
#include "hub/HighScoreScript.h"
#include "hub/PanelTouchScript.h"

namespace draug::game {

class HighScoreTouchScript : public PanelTouchScript<HighScoreScript> {
public:
    HighScoreTouchScript();

protected:
    void Open(HighScoreScript& board) override;
};

}  // namespace draug::game
