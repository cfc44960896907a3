/*
 * Plays the scenes between battles as a small state machine that takes at most one step a frame.
 * Without a player it only looks after the play button, and an open score board holds up
 * everything else. Otherwise the steps run forward from the shop, if something can be bought, to
 * the portal. All of them share nextAct_, the earliest time of the next press, so each step sets
 * it for the one that follows.
 */
#include "bot/BotHub.h"

#include <algorithm>
#include <cmath>

#include "core/World.h"
#include "log/Log.h"
#include "progression/GameManagerScript.h"

namespace draug::game {

namespace {
// Between two presses of a button: a person reads the window first.
constexpr double kPressGap = 0.4;
}  // namespace

// True only in a frame that finds the player within the given distance, so callers must call it
// again each frame to keep walking.
bool BotHub::WalkTo(const BotView& view, BotHands& hands, float x, float within) {
    const float dx = x - view.player.x;
    if (std::fabs(dx) <= within) {
        hands.Stick(0, 0);
        return true;
    }
    // The push is full from half a unit away and weakens closer in, so the player does not run
    // past: 0.4 away gives 0.8.
    hands.Stick(std::clamp(dx * 2.0f, -1.0f, 1.0f), 0);
    return false;
}

void BotHub::Play(World& world, const BotView& view, BotHands& hands, double now) {
    if (!view.hasPlayer) {
        // The extra half second adds to the 2 set below: after a press at 10 s the next can come
        // at 12.5 s.
        if (view.Shows("PlayButton") && now >= nextAct_ + 0.5) {
            hands.Press("PlayButton");
            nextAct_ = now + 2;
        } else if (nextAct_ == 0) {
            nextAct_ = now;
        }
        return;
    }
    // The high score board opens where the last touch rests; read, it is closed again.
    if (view.Shows("ScorePanel")) {
        hands.Stick(0, 0);
        if (now >= nextAct_) {
            hands.Press("BoardCloseButton");
            nextAct_ = now + kPressGap;
        }
        return;
    }
    // These are looked up anew each frame, so canBuy follows the current money and prices. With
    // prices 30 and 50, money of 35 is enough because the cheaper one decides. When canBuy is true
    // the profile exists, which the Buy step relies on.
    auto* profile = world.FindScript<GameManagerScript>();
    Entity* trader = world.FindEntity("Trader");
    Entity* portal = world.FindEntity("Portal");
    const bool canBuy =
        profile && trader &&
        profile->currentMoney >= std::min(profile->healthPrice, profile->attackPrice);
    switch (step_) {
        case Step::Start:
            step_ = canBuy ? Step::ToShop : Step::ToPortal;
            break;
        case Step::ToShop:
            if (!trader) {
                step_ = Step::ToPortal;
                break;
            }
            // Into the trader's corner: the mark shows while the player stands in front of him.
            if (WalkTo(view, hands, trader->Position().x + 2.5f, 0.4f) &&
                view.Shows("ShopExclamationMark")) {
                // Both must hold in the same frame, the place reached and the mark showing; until
                // then the bot keeps to its spot.
                step_ = Step::OpenShop;
                nextAct_ = now + kPressGap;
            }
            break;
        case Step::OpenShop:
            if (now < nextAct_ || !trader) break;
            if (view.Shows("ShopWindow")) {
                step_ = Step::Buy;
            } else {
                const Vec3 p = trader->Position();
                // The tap goes a little above the trader's own position and is repeated after each
                // gap until the window shows.
                hands.TapWorld({p.x, p.y + 1.1f});
            }
            nextAct_ = now + kPressGap;
            break;
        case Step::Buy:
            if (now < nextAct_) break;
            nextAct_ = now + kPressGap;
            if (canBuy) {
                // The cheaper first; at the same price, damage for a bolder player.
                bool health = profile->healthPrice < profile->attackPrice ||
                              (profile->healthPrice == profile->attackPrice &&
                               std::uniform_real_distribution<float>(0, 1)(rng_) >
                                   skill_.level * 0.6f + 0.2f);
                // At equal prices the draw favours damage more as the level rises: the chance is
                // 0.2 at level 0, 0.5 at level 0.5 and 0.8 at level 1.
                hands.Press(health ? "ShopBuyHealthButton" : "ShopBuyDamageButton");
                ++bought_;
            } else {
                hands.Press("ShopCloseButton");
                Log::Info("bot: bought " + std::to_string(bought_) + " upgrades: health " +
                          std::to_string(profile ? profile->maxHealth : 0) + ", damage " +
                          std::to_string(profile ? profile->maxDamage : 0) + ", money left " +
                          std::to_string(profile ? profile->currentMoney : 0));
                step_ = Step::ToPortal;
            }
            break;
        case Step::ToPortal:
            if (!portal) break;
            if (WalkTo(view, hands, portal->Position().x, 0.3f) && view.Shows("PortalDialog")) {
                step_ = Step::Enter;
                nextAct_ = now + kPressGap;
            }
            break;
        case Step::Enter:
            if (now < nextAct_) break;
            hands.PressVirtual("Yes");
            // The step never changes from here, so "Yes" is pressed again every 2 seconds while
            // this hub lives.
            nextAct_ = now + 2;  // the battle loads at the end of the frame
            break;
    }
}

}  // namespace draug::game
