#pragma once
// The bookkeeper of one battle: its score, the coins picked up (counted by their value, as
// the money in the corner counts them: `moneyEarned` is what the battle added to the money,
// what "Coins earned" shows and what the video adds once more), the two difficulty
// multipliers for enemies created from now on, the hit-stop, the game-over screen and the
// rewarded video that adds the battle's coins to the money once more.
//
// Hit-stop: a hit starts DamageEffectDelay(time) on its own script, which raises
// damageEffetBool at once, waits `time` of game time and starts DamageEffect here:
// timeScale 0.1 for 0.02 s of game time (0.2 s of real time), then 1 and the flag down. The
// waits are game time, so a pending hit-stop stands still while the game is paused.
#include "common/Battle.h"
#include "content/Reflect.h"
#include "core/Sequence.h"
#include "ui/Widgets.h"

namespace draug::game {

class GameManagerScript;
class AdsManager;

class LevelManagerScript : public Script, public Battle {
public:
    Ref<Entity> gameOverScreen;
    int moneyEarned = 0;
    float enemyDamageMultiplier = 1;
    float enemyHealthMultiplier = 1;
    Ref<Label> scoreText;
    Ref<Label> hightScoreText;
    Ref<Label> gameOverScoreText;
    Ref<Label> moneyText;
    Ref<Label> adsMoneyText;
    bool damageEffetBool = false;

    void UpdateScore(int score);
    void UpdateMoneyText();
    // A coin worth `value` picked up: counted and shown in the corner's money.
    void CoinPickedUp(int value) override;
    void GameOverScores();
    void DoubleMoney();
    // The hit-stop request; the caller starts it on its own script.
    Sequence DamageEffectDelay(float time);

    int CurrentScore() const { return currentScore; }

    // The battle as the fighters see it (common/Battle.h).
    float EnemyHealthMultiplier() const override { return enemyHealthMultiplier; }
    float EnemyDamageMultiplier() const override { return enemyDamageMultiplier; }
    bool HitStopping() const override { return damageEffetBool; }
    Sequence HitStopAfter(float time) override { return DamageEffectDelay(time); }
    void EnemyKilled(int score) override { UpdateScore(score); }
    void PlayerDied() override;

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    void HideHud();
    void OnRewardedAdSuccess();
    Sequence DamageEffect();

    Ref<GameManagerScript> gameManagerScript;
    Ref<AdsManager> adsManager;
    int currentScore = 0;
};

}  // namespace draug::game
