#pragma once
// The bot's hands on the controls a person has: the on-screen stick, the on-screen jump
// button held for a while, presses of on-screen buttons, and taps on the world. Everything
// goes into the engine's Input, the path the touch screen and input scripts take, so the
// game cannot tell the bot from a person.
#include <string>

#include "core/Math.h"

namespace draug {
class World;
}

namespace draug::game {

class BotHands {
  public:
    // Holds the stick at (x, y), each -1..1, until it is moved again.
    void Stick(float x, float y);
    // Presses the on-screen jump button now and lets go after `hold` seconds.
    void Jump(float hold);
    // Presses the on-screen button on the entity of that name in the next frame.
    void Press(const std::string& button);
    // Presses and releases a virtual button (the portal's "Yes", ...).
    void PressVirtual(const std::string& button);
    // A finger tap on the world point.
    void TapWorld(Vec2 point);
    void LetGo();

    bool Jumping() const { return jumpLeft_ > 0; }
    float StickX() const { return x_; }

    // Sends this frame's doings to the world's input; `dt` is the real time since the last.
    void Apply(World& world, float dt);

  private:
    float x_ = 0, y_ = 0;
    bool stickMoved_ = true;
    float jumpLeft_ = 0;
    bool jumpDown_ = false, jumpHeld_ = false;
    std::string press_, pressVirtual_;
    bool tap_ = false, lift_ = false;
    Vec2 tapAt_;
};

}  // namespace draug::game
