#pragma once
// The board's tap: a tap on this entity's collider opens the high-score panel, but only while
// the board's exclamation mark shows (the player stands in the board's zone). No sound.
#include "content/Reflect.h"
#include "hub/HighScoreScript.h"

namespace draug::game {

class HighScoreTouchScript : public Script {
    Ref<HighScoreScript> highScoreScript;  // the first HighScoreScript of the scene, found when this begins

public:
    Ref<Entity> exclamationMark;  // the board's mark (the same entity as its exclamationMark)

    void OnBegin() override;
    void OnTapped() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
