#pragma once
// A stand-alone score label: adds what it is given and shows the total.
#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug::game {

class LevelScore : public Script {
public:
    Ref<Label> scoreText;

    void UpdateScore(int score);
    int CurrentScore() const { return currentScore; }
    void Reflect(Reflector& r) override;

private:
    int currentScore = 0;
};

}  // namespace draug::game
