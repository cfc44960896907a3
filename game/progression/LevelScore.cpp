#include "progression/LevelScore.h"

#include <string>

#include "core/ScriptRegistry.h"

namespace draug::game {

void LevelScore::UpdateScore(int score) {
    currentScore += score;
    scoreText->SetText(std::to_string(currentScore));
}

void LevelScore::Reflect(Reflector& r) {
    r.Field("currentScore", currentScore);
    r.Field("scoreText", scoreText);
}

DRAUG_SCRIPT(LevelScore);

}  // namespace draug::game
