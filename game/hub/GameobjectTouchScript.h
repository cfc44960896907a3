#pragma once
// Says in the log what lies in the hall under the pointer: "I'm hitting <name>" whenever the
// collider under it changes to another one, and nothing over empty space. A pointer that
// belongs to the on-screen controls (a thumb on the stick, a finger on a button) is not on
// the hall and hits nothing.
//
// It opens nothing. The high-score panel opens only from a tap on the board while the player
// stands at it (HighScoreTouchScript): a mouse resting on the board, or a thumb on a control
// drawn over it, must not open the panel over whatever the player is doing.
//
// Of several colliders under the pointer the one of the newest entity counts (the engine's
// default rule for taps).
#include "content/Reflect.h"

namespace draug::game {

class GameobjectTouchScript : public Script {
public:
    bool highScoreBoardOpen = false;  // set at design time: true switches this script off
    Ref<Entity> highScoreBoard;       // the board's panel, as the content names it; not shown from here

    void OnFrame() override;
    void Reflect(Reflector& r) override;

private:
    Ref<Entity> lastHit;  // what the last line named
};

}  // namespace draug::game
