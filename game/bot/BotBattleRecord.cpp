#include "bot/BotBattleRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/World.h"
#include "log/Log.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "spawning/EnemySpawnerScript.h"

namespace draug::game {

namespace {
// What is farther than this did not deal the blow.
constexpr float kBlowReach = 3.5f;
// From a boss's death to the first spawn of the next wave.
constexpr double kBetweenWaves = 5.0;
// What the shop adds per upgrade, from a fresh profile's 100 health and 20 damage.
constexpr int kHealthStep = 10, kDamageStep = 3, kFreshHealth = 100, kFreshDamage = 20;

std::string Times(const std::vector<double>& ts) {
    std::string out;
    char one[32];
    for (double t : ts) {
        std::snprintf(one, sizeof one, " %.1f", t);
        out += one;
    }
    return out.empty() ? " -" : out;
}
}  // namespace

void BotBattleRecord::Watch(World& world, const BotView& view, const BotView* before,
                            double gameTime) {
    if (died_) return;
    lived_ = gameTime - start_;
    if (upgrades_ < 0)
        if (auto* profile = world.FindScript<GameManagerScript>())
            upgrades_ = (profile->maxHealth - kFreshHealth) / kHealthStep +
                        (profile->maxDamage - kFreshDamage) / kDamageStep;
    // The spawner goes with the player's death: what it counted last stays.
    if (auto* spawner = world.FindScript<EnemySpawnerScript>()) {
        kills_ = spawner->KillCounter();
        if (spawner->WaveCount() > 1 && firstBeatenAt_ < 0) firstBeatenAt_ = lived_;
        if (spawner->WaveCount() > wave_) waveStarts_.push_back(lived_ + kBetweenWaves);
        wave_ = spawner->WaveCount();
        // A boss fight's cost: from the boss's arrival music to its death (or the player's).
        if (spawner->bossFightStarted && !bossOnField_) bossHealthLost_.push_back(0);
        bossOnField_ = spawner->bossFightStarted;
        const bool on = spawner->bossFightStarting || spawner->bossFightStarted;
        if (on && !bossFightOn_) {
            ++bossFights_;
            bossFightStarts_.push_back(lived_);
            if (firstBossAt_ < 0) firstBossAt_ = lived_;
        }
        bossFightOn_ = on;
    }
    if (auto* level = world.FindScript<LevelManagerScript>()) coins_ = level->moneyEarned;
    if (lastHealth_ >= 0 && view.health < lastHealth_) {
        if (bossOnField_ && !bossHealthLost_.empty()) bossHealthLost_.back() += lastHealth_ - std::max(view.health, 0);
        float best = kBlowReach;
        auto consider = [&](const std::string& name, Vec2 at, float bonus) {
            float d = std::hypot(at.x - view.player.x, at.y - view.player.y) - bonus;
            if (d < best) {
                best = d;
                lastHitBy_ = name;
            }
        };
        // A bolt or bomb that hit is gone already: it was seen in the look before.
        for (const auto& h : view.hazards) consider(h.name, h.position, 0.5f);
        if (before)
            for (const auto& h : before->hazards) consider(h.name, h.position, 0.5f);
        for (const auto& f : view.foes) consider(f.name, f.position, f.swinging ? 1.0f : 0);
    }
    lastHealth_ = view.health;
    if (view.dead && !died_) {
        died_ = true;
        diedInBossFight_ = bossFightOn_ ? bossFights_ : 0;
    }
}

void BotBattleRecord::Tell() {
    if (told_) return;
    told_ = true;
    char line[320];
    std::snprintf(
        line, sizeof line,
        "bot: battle %d over: survived %.1f s, kills %d, coins %d, wave %d, boss fights %d, "
        "first boss fight at %.1f s, first boss beaten at %.1f s, died in boss fight %d, killed by "
        "%s",
        number_, lived_, kills_, coins_, wave_, bossFights_, firstBossAt_, firstBeatenAt_,
        diedInBossFight_, died_ ? lastHitBy_.c_str() : "none");
    Log::Info(line);
    std::string lost;
    for (int l : bossHealthLost_) lost += " " + std::to_string(l);
    Log::Info("bot: battle " + std::to_string(number_) + " waves: upgrades " +
              std::to_string(std::max(upgrades_, 0)) + ", wave starts" + Times(waveStarts_) +
              ", boss fights at" + Times(bossFightStarts_) + ", health lost" +
              (lost.empty() ? " -" : lost));
}

}  // namespace draug::game
