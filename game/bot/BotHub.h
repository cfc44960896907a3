#pragma once
// The bot between battles. In the longhouse it buys what it can afford (walks up to the
// trader, taps him when the mark shows, presses the purchase buttons while the money
// lasts, cheaper upgrade first, closes the window), then walks into the portal and answers
// "Yes". A high score board that opens on the way is closed. On a screen with a play button (the
// start menu) it presses play.
#include <random>

#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "bot/BotView.h"

namespace draug {
class World;
}

namespace draug::game {

class BotHub {
  public:
    BotHub(const BotSkill& skill, std::mt19937_64& rng) : skill_(skill), rng_(rng) {}

    // One frame; `world` only to read the prices and places a player sees.
    void Play(World& world, const BotView& view, BotHands& hands, double now);

  private:
    bool WalkTo(const BotView& view, BotHands& hands, float x, float within);

    enum class Step { Start, ToShop, OpenShop, Buy, ToPortal, Enter };
    const BotSkill& skill_;
    std::mt19937_64& rng_;
    Step step_ = Step::Start;
    double nextAct_ = 0;
    int bought_ = 0;
};

}  // namespace draug::game
