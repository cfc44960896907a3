#pragma once
// What one battle of the bot came to, for the balance report: how long it lived, its kills
// and coins, the wave and boss fights it reached, when it met and beat the first boss, the
// boss fight it died in, and what dealt the blow that killed it (the nearest enemy or thrown
// thing when its health last fell). It is told the end once, as one log line (here wrapped):
//   bot: battle 3 over: survived 182.4 s, kills 21, coins 19, wave 2, boss fights 1,
//   first boss fight at 95.0 s, first boss beaten at 130.2 s, died in boss fight 0,
//   killed by EnemyDraug
// "at -1.0 s" for what did not come, "boss fight 0" for a death outside one, "killed by
// none" when the run ended first. A second line follows it with the upgrades bought before
// the battle (health and damage), when each wave after the first began (its first spawn, 5 s
// after the boss before it fell), when each boss fight began (the threshold reached) and the
// health each boss fight cost, in order:
//   bot: battle 3 waves: upgrades 2, wave starts 135.2, boss fights at 95.0 170.4,
//   health lost 24 40
#include <string>
#include <vector>

#include "bot/BotView.h"

namespace draug {
class World;
}

namespace draug::game {

class BotBattleRecord {
  public:
    BotBattleRecord(int number, double start) : number_(number), start_(start) {}

    // Every frame of the battle, after the look; `before` is the look of the frame before.
    void Watch(World& world, const BotView& view, const BotView* before, double gameTime);
    // Writes the line (once).
    void Tell();
    bool Told() const { return told_; }
    bool Died() const { return died_; }

  private:
    int number_;
    double start_;
    double lived_ = 0;
    int kills_ = 0, coins_ = 0, wave_ = 1, bossFights_ = 0;
    bool bossFightOn_ = false;
    double firstBossAt_ = -1;
    double firstBeatenAt_ = -1;
    int diedInBossFight_ = 0;
    int lastHealth_ = -1;
    std::string lastHitBy_ = "none";
    int upgrades_ = -1;  // read once, at the battle's first frame
    std::vector<double> waveStarts_, bossFightStarts_;
    std::vector<int> bossHealthLost_;
    bool bossOnField_ = false;
    bool died_ = false, told_ = false;
};

}  // namespace draug::game
