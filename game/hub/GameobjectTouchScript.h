#pragma once
// A second opener of the high-score panel that needs no tap and no mark: every frame it looks
// at what lies under the pointer (the mouse, or where the last touch was) and, while that is
// the entity named "HighScoreBoard", shows the panel again. So closing the panel lasts only
// once the pointer is elsewhere. It writes "I'm hitting <name>" for whatever collider is under
// the pointer, every frame, and nothing over empty space.
//
// Of several colliders under the pointer the one of the newest entity counts (the engine's
// default rule for taps).
#include "content/Reflect.h"

namespace draug::game {

class GameobjectTouchScript : public Script {
public:
    bool highScoreBoardOpen = false;  // set at design time: true switches this opener off
    Ref<Entity> highScoreBoard;       // the panel to show (the board's highScoreBoard)

    void OnFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
