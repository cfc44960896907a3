#pragma once
// The in-process player of --bot SKILL: before every frame it looks at the world and works
// the controls (BotHands) as a person would, fighting in the battle (BotBattle) and
// shopping and taking the portal between battles (BotHub). It keeps a record of every
// battle (BotBattleRecord) and, with --bot-battles N, leaves the game after the N-th.
// Its own random generator, seeded from --seed, keeps a run repeatable without changing
// the game's own draws.
#include <memory>
#include <random>

#include "app/App.h"
#include "bot/BotBattle.h"
#include "bot/BotBattleRecord.h"
#include "bot/BotHands.h"
#include "bot/BotHub.h"
#include "bot/BotSkill.h"
#include "bot/BotView.h"

namespace draug::game {

class BotPlayer : public InputDriver {
  public:
    BotPlayer(BotSkill skill, uint64_t seed, int battles);
    ~BotPlayer() override;

    void Feed(World& world) override;

    int BattlesPlayed() const { return battles_; }

  private:
    void EndBattle();

    BotSkill skill_;
    std::mt19937_64 rng_;
    int battlesWanted_;
    int battles_ = 0;
    BotHands hands_;
    BotView view_;
    bool seen_ = false;
    double lastReal_ = 0, lastGame_ = 0;
    Ref<Entity> player_;  // the scene's player: a new one means a new scene
    std::unique_ptr<BotBattle> battle_;
    std::unique_ptr<BotBattleRecord> record_;
    std::unique_ptr<BotHub> hub_;
};

}  // namespace draug::game
