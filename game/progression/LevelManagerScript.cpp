#include "progression/LevelManagerScript.h"

#include <string>

#include "core/Numbers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "progression/AdsManager.h"
#include "progression/GameManagerScript.h"
#include "progression/MenuScript.h"
#include "ui/PlayerOptions.h"
#include "ui/Widgets.h"

namespace draug::game {

namespace {
void Show(const Ref<Label>& label, const std::string& text) { label->SetText(text); }
}  // namespace

void LevelManagerScript::OnBegin() {
    gameManagerScript = GetWorld().FindScript<GameManagerScript>();
    adsManager = GetWorld().FindScript<AdsManager>();
    UpdateMoneyText();
}

void LevelManagerScript::UpdateScore(int score) {
    // A score stops at the largest int rather than wrapping round negative.
    currentScore = SaturatedAdd(currentScore, score);
    Show(scoreText, std::to_string(currentScore));
}

void LevelManagerScript::UpdateMoneyText() { Show(moneyText, std::to_string(gameManagerScript->currentMoney)); }

void LevelManagerScript::CoinPickedUp(int value) {
    moneyEarned = SaturatedAdd(moneyEarned, value);
    UpdateMoneyText();
}

void LevelManagerScript::HideHud() {
    // What stands on the screen beside the game-over screen and beneath it (the score, the
    // coins, the pause button, the bars and the controls) goes, so nothing shows through it;
    // the menus, which block touches, are left as they are.
    Entity* screen = gameOverScreen.Get();
    Entity* canvas = screen ? screen->Parent() : nullptr;
    auto* over = screen ? screen->GetComponent<Widget>() : nullptr;
    if (!canvas || !over) return;
    for (Entity* e : canvas->Children()) {
        auto* w = e->GetComponent<Widget>();
        if (e == screen || !w || DrawnAbove(*w, *over)) continue;
        if (auto* p = dynamic_cast<Panel*>(w); p && p->BlocksTouches()) continue;
        e->SetActive(false);
    }
}

void LevelManagerScript::PlayerDied() {
    if (gameOverScreen) gameOverScreen->SetActive(true);
    GameOverScores();
}

void LevelManagerScript::GameOverScores() {
    HideHud();
    // Nothing earned, nothing to double: the video is not offered.
    if (moneyEarned > 0) adsManager->AdCheck();
    else SetShown(adsManager->adDialog, false);
    if (currentScore > gameManagerScript->highScore) {
        Show(hightScoreText, "New High Score ");
        gameManagerScript->NewHighScore(currentScore);
    } else {
        Show(hightScoreText, "Score ");
    }
    Show(gameOverScoreText, std::to_string(currentScore));
    Show(adsMoneyText, std::to_string(moneyEarned));
}

void LevelManagerScript::DoubleMoney() {
    Ref<LevelManagerScript> self = this;
    adsManager->PlayRewardedAd([self] {
        if (LevelManagerScript* lm = self.Get()) lm->OnRewardedAdSuccess();
    });
}

void LevelManagerScript::OnRewardedAdSuccess() {
    gameManagerScript->AddMoney(moneyEarned);
    // The screen says what the video added beside what the battle earned.
    Show(adsMoneyText, std::to_string(moneyEarned) + " + " + std::to_string(moneyEarned));
    if (auto* menu = GetWorld().FindScript<MenuScript>()) menu->CloseAdDialog();
}

Sequence LevelManagerScript::DamageEffectDelay(float time) {
    // The sequence runs on the caller's script; the level manager may be gone when it wakes.
    Ref<LevelManagerScript> self = this;
    damageEffetBool = true;
    // If the caller is removed before the slow-down starts, the request is dropped and the
    // flag lowered, so later hits can still ask for a hit-stop.
    struct Pending {
        Ref<LevelManagerScript> lm;
        bool handedOver = false;
        ~Pending() {
            if (!handedOver)
                if (LevelManagerScript* m = lm.Get()) m->damageEffetBool = false;
        }
    } pending{self};
    co_await Wait(time);
    LevelManagerScript* lm = self.Get();
    if (!lm) co_return;
    pending.handedOver = true;
    lm->Start(lm->DamageEffect());
}

Sequence LevelManagerScript::DamageEffect() {
    // Cut short (the level manager removed, deactivated or its scene unloaded), the slow-down
    // still ends: the game must not stay at one tenth of its speed.
    struct Running {
        Ref<LevelManagerScript> lm;
        bool slow;
        bool ended = false;
        ~Running() {
            if (ended) return;
            if (LevelManagerScript* m = lm.Get()) {
                if (slow) m->GetWorld().SetTimeScale(1);
                m->damageEffetBool = false;
            }
        }
    } running{this, PlayerOptions::On(GetWorld(), "HitStop")};
    // Switched off by the player, the slow-down is skipped but its time still runs, so the
    // flag (and whatever waits on it) keeps the same timing.
    bool slow = running.slow;
    if (slow) GetWorld().SetTimeScale(0.1f);
    co_await Wait(0.02);
    running.ended = true;
    if (slow) GetWorld().SetTimeScale(1);
    damageEffetBool = false;
}

void LevelManagerScript::Reflect(Reflector& r) {
    r.Field("gameOverScreen", gameOverScreen);
    r.Field("gameManagerScript", gameManagerScript);
    r.Field("adsManager", adsManager);
    r.Field("currentScore", currentScore);
    r.Field("moneyEarned", moneyEarned);
    r.Field("enemyDamageMultiplier", enemyDamageMultiplier);
    r.Field("enemyHealthMultiplier", enemyHealthMultiplier);
    r.Field("scoreText", scoreText);
    r.Field("hightScoreText", hightScoreText);
    r.Field("gameOverScoreText", gameOverScoreText);
    r.Field("moneyText", moneyText);
    r.Field("adsMoneyText", adsMoneyText);
    r.Field("damageEffetBool", damageEffetBool);
    r.Operation("UpdateMoneyText", [this] { UpdateMoneyText(); });
    r.Operation("GameOverScores", [this] { GameOverScores(); });
    r.Operation("DoubleMoney", [this] { DoubleMoney(); });
}

DRAUG_SCRIPT(LevelManagerScript);

}  // namespace draug::game
