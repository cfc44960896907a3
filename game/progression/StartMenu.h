#pragma once
// The start menu's buttons: play goes to the longhouse, quit ends the game.
#include "content/Reflect.h"

namespace draug::game {

class StartMenu : public Script {
public:
    void PlayGame();
    void QuitGame();
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
