#include "hub/HighScoreTouchScript.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "hub/HubUi.h"

namespace draug::game {

void HighScoreTouchScript::OnBegin() { highScoreScript = GetWorld().FindScript<HighScoreScript>(); }

void HighScoreTouchScript::OnTapped() {
    if (!hub::IsShowing(exclamationMark)) return;
    HighScoreScript* board = highScoreScript.Get();
    if (!board) return;
    board->highScoreBoardOpen = true;
    SetShown(board->highScoreBoard, true);
}

void HighScoreTouchScript::Reflect(Reflector& r) {
    r.Field("highScoreScript", highScoreScript);
    r.Field("exclamationMark", exclamationMark);
}

DRAUG_SCRIPT(HighScoreTouchScript);

}  // namespace draug::game
