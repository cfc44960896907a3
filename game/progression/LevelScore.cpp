#include "progression/LevelScore.h"

#include <string>

#include "core/Numbers.h"
#include "core/ScriptRegistry.h"

namespace draug::game {

void LevelScore::UpdateScore(int score) {
    // A score stops at the largest int rather than wrapping round negative.
    currentScore = SaturatedAdd(currentScore, score);
    scoreText->SetText(std::to_string(currentScore));
}

void LevelScore::Reflect(Reflector& r) {
    r.Field("currentScore", currentScore);
    r.Field("scoreText", scoreText);
}

DRAUG_SCRIPT(LevelScore);

}  // namespace draug::game
