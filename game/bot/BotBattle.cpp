#include "bot/BotBattle.h"

#include <algorithm>
#include <cmath>

namespace draug::game {

namespace {
// The arena between its palisades, a little inside them.
constexpr float kArenaLeft = -11.2f, kArenaRight = 11.2f;
// Where the sword reaches, from the player's middle along its facing: the strike's circle
// (0.65 ahead, radius 0.7) meets a body this much beyond the body's near edge.
constexpr float kSword = 1.35f, kReachNear = -0.3f;
// The heights the strike's circle covers above the player's feet (0.8 up, radius 0.7).
constexpr float kSwordLow = 0.1f, kSwordHigh = 1.5f;
constexpr float kReachHigh = 1.8f;    // of a bolt, from the player's middle
constexpr float kPlayerHalf = 0.28f;  // half the player's width
// A bolt is small: it must come nearer than a body to be cut.
constexpr float kBoltReach = 1.4f;
// What is kept clear of a swung blade's reach.
constexpr float kBladeMargin = 0.3f;
// How far it walks out of a blow's way before the blow falls; farther away, it rolls.
constexpr float kWalkAway = 0.8f;
constexpr float kChest = 0.8f;       // the player's middle above its feet
constexpr float kHitRadius = 1.0f;   // a hazard passing closer than this hits
constexpr float kForesight = 0.05f;  // the steps in which the bot sees a hazard's way ahead
constexpr float kAtGoal = 0.12f;     // close enough to where it wants to stand
constexpr float kJumpHold = 0.35f;   // a full jump: about two units high ...
constexpr float kJumpLead = 0.42f;
// A foe in the air counts as this much farther than one on foot; it is jumped at from this far.
constexpr float kFlyingCost = 4.0f,
                kUnderFlyer = 0.8f;  // ... taken this long before it arrives, so it passes below
constexpr float kRollPress = 0.12f;  // the stick held fully down while moving, to roll
// A pick-up higher than this above the player's feet is out of a jump's reach; one the bot has
// stood under this long without taking it is given up.
constexpr float kPickupReach = 3.0f;
// Under a diving crow closer than this, the bot steps this far from it.
constexpr float kUnderDive = 1.3f, kDiveClear = 1.8f;
constexpr double kGiveUpAfter = 2.0;

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// The farthest from a foe's middle that the sword still meets it, with a little margin.
float StrikeReach(const BotView::Foe& f) { return f.halfWidth + kSword - 0.1f; }
// Whether the sword's circle, swung from where the player is now, meets the foe's height.
bool AtSwordHeight(const BotView& v, const BotView::Foe& f) {
    return f.bodyLow < v.player.y + kSwordHigh && f.bodyHigh > v.player.y + kSwordLow;
}
// A foe that flies above the sword of a player on the ground (a crow).
bool Flying(const BotView& v, const BotView::Foe& f) {
    return f.bodyLow > v.player.y + kSwordHigh + 0.3f;
}
// Where a swing of the foe does not reach.
float BladeClear(const BotView::Foe& f) { return f.bladeFront + kPlayerHalf + kBladeMargin; }

// Where a player who knows the foe stands: out of its blade's reach and inside the sword's
// if there is such a place, else at the sword's end (it steps back when the foe swings).
float IdealDistance(const BotView::Foe& f) {
    const float reach = StrikeReach(f), clear = f.bladeFront + kPlayerHalf + 0.1f;
    return clear < reach ? (clear + reach) / 2 : reach - 0.1f;
}
}  // namespace

void BotBattle::Play(const BotView& view, BotHands& hands, double now, bool leaveWhenOver) {
    if (!view.hasPlayer) return;
    if (view.dead) {
        AfterDeath(view, hands, now, leaveWhenOver);
        return;
    }
    if (now >= nextLook_) {
        Decide(view, hands, now);
        nextLook_ = now + skill_.thinkTime * Uniform(0.7f, 1.3f);
    }
    Steer(view, hands, now);
}

void BotBattle::Decide(const BotView& view, BotHands& hands, double now) {
    if (now < holdUntil_) return;  // a dodge is under way
    if (Dodge(view, hands, now)) return;

    faceTo_ = 0;
    hasGoal_ = false;
    const BotView::Foe* nearest = NearestFoe(view);
    const float foeDistance = nearest ? std::fabs(nearest->position.x - view.player.x) : 1e9f;
    if (const BotView::Pickup* fetch = PickupToFetch(view, foeDistance, now)) {
        hasGoal_ = true;
        goalX_ = fetch->position.x;
    } else if (nearest) {
        StandOff(view, *nearest, hands);
    }
    WitchOrCrowClose(view, hands);
    if (hasGoal_) goalX_ = std::clamp(goalX_, kArenaLeft, kArenaRight);
    Strike(view, hands, now);
}

const BotView::Foe* BotBattle::NearestFoe(const BotView& view) const {
    // The nearest foe; one in the air only when nothing on foot is close.
    const BotView::Foe* nearest = nullptr;
    float nearestCost = 1e9f;
    for (const auto& f : view.foes) {
        const float cost =
            std::fabs(f.position.x - view.player.x) + (Flying(view, f) ? kFlyingCost : 0);
        if (cost < nearestCost) {
            nearest = &f;
            nearestCost = cost;
        }
    }
    return nearest;
}

const BotView::Pickup* BotBattle::PickupToFetch(const BotView& view, float foeDistance, double now) {
    // Pick-ups: health when hurt, coins when nothing is close.
    const bool hurt = view.maxHealth > 0 && view.health < skill_.healBelow * view.maxHealth;
    const BotView::Pickup* fetch = nullptr;
    float fetchScore = 1e9f;
    givenUp_.erase(std::remove_if(givenUp_.begin(), givenUp_.end(), [](const Ref<Entity>& e) { return !e; }),
                   givenUp_.end());
    for (const auto& p : view.pickups) {
        if (GivenUp(p) || p.position.y > view.player.y + kPickupReach) continue;
        const float d = std::fabs(p.position.x - view.player.x);
        const bool wanted =
            p.health ? hurt : (d <= skill_.coinReach && foeDistance > skill_.calmDistance);
        const float score = p.health ? d - 100 : d;  // health before any coin
        if (wanted && score < fetchScore) {
            fetch = &p;
            fetchScore = score;
        }
    }
    if (fetch && fetch->entity.Get() != fetching_.Get()) {
        fetching_ = fetch->entity;
        underSince_ = -1;
    }
    if (fetch && std::fabs(fetch->position.x - view.player.x) < 2 * kAtGoal && view.grounded) {
        if (underSince_ < 0) underSince_ = now;
        if (now - underSince_ > kGiveUpAfter) {
            givenUp_.push_back(fetch->entity);
            fetch = nullptr;
        }
    } else {
        underSince_ = -1;
    }
    return fetch;
}

void BotBattle::StandOff(const BotView& view, const BotView::Foe& nearest, BotHands& hands) {
    // Stay on the side it stands on and keep its distance, as well as it can judge it.
    const float side = Sign(view.player.x - nearest.position.x);
    // As close as its judgement brings it: all the way to the right distance for a good player.
    const float ideal = IdealDistance(nearest);
    float keep =
        std::max(0.3f, nearest.halfWidth + (ideal - nearest.halfWidth) * skill_.standOff +
                           Uniform(-skill_.standOffError, skill_.standOffError));
    // While it swings, its blow's reach is kept clear: in again once the blow is over. A
    // swing at it that it did not notice is not kept clear of either.
    const bool missedSwing = swing_.hazard.Get() == nearest.entity.Get() && !swing_.dodge;
    if (nearest.swinging && nearest.bladeFront > 0 && !missedSwing)
        keep = std::max(keep, BladeClear(nearest) + 0.1f);
    // One in the air is struck from a jump, from close below it.
    const bool flying = Flying(view, nearest);
    if (flying) keep = kUnderFlyer;
    hasGoal_ = true;
    goalX_ = nearest.position.x + side * keep;
    if (goalX_ < kArenaLeft || goalX_ > kArenaRight) goalX_ = nearest.position.x - side * keep;
    faceTo_ = goalX_ < nearest.position.x ? 1 : -1;
    if (flying && view.grounded && std::fabs(view.player.x - goalX_) < 0.4f &&
        view.facing == faceTo_)
        hands.Jump(kJumpHold);
}

void BotBattle::WitchOrCrowClose(const BotView& view, BotHands& hands) {
    for (const auto& f : view.foes) {
        const float dx = f.position.x - view.player.x;
        if (f.name == "EnemyWitch" && std::fabs(dx) < StrikeReach(f) && AtSwordHeight(view, f)) {
            // A witch within the sword's reach is struck first, wherever the fight was going:
            // the strike is kept for her rather than swung elsewhere.
            hasGoal_ = true;
            goalX_ = view.player.x;
            faceTo_ = dx < 0 ? -1 : 1;
            break;
        }
        if (Flying(view, f) && !f.swinging && std::fabs(dx) < kUnderFlyer + f.halfWidth &&
            view.grounded) {
            // A crow passing overhead between its dives: jump at it, facing it.
            faceTo_ = dx < 0 ? -1 : 1;
            if (view.facing == faceTo_) hands.Jump(kJumpHold);
        }
    }
}

bool BotBattle::GivenUp(const BotView::Pickup& p) const {
    return std::any_of(givenUp_.begin(), givenUp_.end(),
                       [&](const Ref<Entity>& e) { return e.Get() == p.entity.Get(); });
}

bool BotBattle::Dodge(const BotView& view, BotHands& hands, double now) {
    return DodgeThrown(view, hands, now) || DodgeDive(view) || DodgeSwing(view, now);
}

bool BotBattle::Dodges(Judged& j, const Ref<Entity>& danger) {
    if (j.hazard.Get() != danger.Get()) j = {danger, Chance(skill_.dodgeChance)};
    return j.dodge;
}

void BotBattle::Forget(Judged& j, const Ref<Entity>& danger) {
    if (j.hazard.Get() == danger.Get()) j.hazard = Ref<Entity>();
}

float BotBattle::WhenInReach(Vec2 r, Vec2 v, float fall) const {
    for (float at = 0; at <= skill_.dangerTime + 1e-4f; at += kForesight) {
        const float px = r.x + v.x * at, py = r.y + v.y * at - fall * at * at / 2;
        if (px * px + py * py < kHitRadius * kHitRadius) return at;
    }
    return -1;
}

bool BotBattle::DodgeThrown(const BotView& view, BotHands& hands, double now) {
    const Vec2 chest{view.player.x, view.player.y + kChest};
    // Forget what is gone; judge what is new once: noticed and dodged, or not.
    judged_.erase(
        std::remove_if(judged_.begin(), judged_.end(), [](const Judged& j) { return !j.hazard; }),
        judged_.end());
    for (const auto& h : view.hazards) {
        Vec2 r{h.position.x - chest.x, h.position.y - chest.y};
        const Vec2 v = h.velocity;
        // Where it will be, a little later each time (a bomb falls faster and faster): the
        // first moment it comes within reach of the player, if that is soon.
        const float t = WhenInReach(r, v, h.fall);
        if (t < 0) continue;
        auto it = std::find_if(judged_.begin(), judged_.end(),
                               [&](const Judged& j) { return j.hazard.Get() == h.entity.Get(); });
        if (it == judged_.end())
            it = judged_.insert(judged_.end(), {h.entity, Chance(skill_.dodgeChance)});
        if (!it->dodge) continue;

        const float away = Sign(view.player.x - h.position.x);
        if (h.strike) {
            // Turn to it, let it come into reach and cut it.
            hasGoal_ = true;
            goalX_ = view.player.x;
            faceTo_ = -static_cast<int>(away);
            const float reach = (h.position.x - view.player.x) * view.facing;
            if (reach > kReachNear && reach < kBoltReach && std::fabs(r.y) < kReachHigh &&
                now - lastStrike_ >= skill_.strikeInterval) {
                hands.Press("AttackButton");
                lastStrike_ = now;
            }
            return true;
        }
        const bool alongGround =
            std::fabs(v.x) > std::fabs(v.y) && h.position.y < view.player.y + 1.2f;
        const bool fromAbove = v.y < -std::fabs(v.x) || (h.fall > 0 && r.y > 0);
        if (alongGround) {
            // Jumped when it is close enough that the jump's top meets it.
            if (t > kJumpLead) continue;
            if (view.grounded) hands.Jump(kJumpHold);
        } else if (fromAbove) {
            hasGoal_ = true;
            goalX_ = std::clamp(view.player.x + away * 1.6f, kArenaLeft, kArenaRight);
            if (goalX_ == view.player.x) goalX_ = view.player.x - away * 1.6f;
        } else {
            const bool roomAway =
                view.player.x + away * 4 < kArenaRight && view.player.x + away * 4 > kArenaLeft;
            holdX_ = roomAway ? away : -away;
            holdY_ = -1;
            holdUntil_ = now + kRollPress;
        }
        return true;
    }
    return false;
}

bool BotBattle::DodgeDive(const BotView& view) {
    // A crow diving overhead drops its bomb in a moment: step out from under it.
    for (const auto& f : view.foes) {
        const float dx = view.player.x - f.position.x;
        if (!Flying(view, f) || !f.swinging || std::fabs(dx) > kUnderDive) {
            Forget(dive_, f.entity);
            continue;
        }
        if (!Dodges(dive_, f.entity)) continue;
        // Out to the side the player stands on; by the wall, the other way past under it.
        const float away = Sign(dx);
        float clearX = f.position.x + away * kDiveClear;
        if (clearX < kArenaLeft || clearX > kArenaRight) clearX = f.position.x - away * kDiveClear;
        hasGoal_ = true;
        goalX_ = clearX;
        faceTo_ = 0;
        return true;
    }
    return false;
}

bool BotBattle::DodgeSwing(const BotView& view, double now) {
    // A blade being swung at it, close by: step back out of its reach.
    for (const auto& f : view.foes) {
        const float dx = view.player.x - f.position.x;
        const bool atMe =
            f.swinging && f.bladeFront > 0 && std::fabs(dx) < BladeClear(f) && Sign(dx) == f.facing;
        if (!atMe) {
            Forget(swing_, f.entity);
            continue;
        }
        if (!Dodges(swing_, f.entity)) continue;
        const float away = Sign(dx);
        const float clearX = f.position.x + away * (BladeClear(f) + 0.1f);
        if (clearX < kArenaLeft || clearX > kArenaRight) {
            // Against the wall: through under the blow to the other side is all there is.
            holdX_ = -away;
            holdY_ = -1;
            holdUntil_ = now + kRollPress;
            hasGoal_ = false;
        } else if (std::fabs(clearX - view.player.x) > kWalkAway) {
            // Too far to walk before the blow falls: roll.
            holdX_ = away;
            holdY_ = -1;
            holdUntil_ = now + kRollPress;
            hasGoal_ = false;
        } else {
            hasGoal_ = true;
            goalX_ = clearX;
            faceTo_ = -static_cast<int>(away);
        }
        return true;
    }
    return false;
}

void BotBattle::Strike(const BotView& view, BotHands& hands, double now) {
    if (now - lastStrike_ < skill_.strikeInterval) return;
    bool inReach = false, near = false;
    for (const auto& f : view.foes) {
        const float ahead = (f.position.x - view.player.x) * view.facing;
        if (ahead > kReachNear && ahead < StrikeReach(f) && AtSwordHeight(view, f)) inReach = true;
        if (std::fabs(f.position.x - view.player.x) < 3.5f) near = true;
    }
    if (inReach || (near && Chance(skill_.missChance))) {
        hands.Press("AttackButton");
        lastStrike_ = now;
    }
}

void BotBattle::Steer(const BotView& view, BotHands& hands, double now) {
    if (now < holdUntil_) {
        hands.Stick(holdX_, holdY_);
        return;
    }
    if (!hasGoal_) {
        hands.Stick(0, 0);
        return;
    }
    const float dx = goalX_ - view.player.x;
    if (std::fabs(dx) > kAtGoal) {
        float push = std::clamp(dx * 2.0f, -1.0f, 1.0f);
        if (std::fabs(push) < 0.3f) push = 0.3f * Sign(dx);
        hands.Stick(push, 0);
    } else if (faceTo_ != 0 && faceTo_ != view.facing) {
        hands.Stick(0.15f * faceTo_, 0);  // a touch of the stick turns it round
    } else {
        hands.Stick(0, 0);
    }
}

void BotBattle::AfterDeath(const BotView& view, BotHands& hands, double now, bool leaveWhenOver) {
    hands.LetGo();
    if (over_ || !view.Shows("GameOverScreen")) return;
    if (gameOverSince_ < 0) gameOverSince_ = now;
    // Read the score, take the video that pays the coins again, then go home to the shop.
    if (!doubled_ && view.Shows("DoubleMoneyButton") && now - gameOverSince_ > 1.0) {
        hands.Press("DoubleMoneyButton");
        doubled_ = true;
    } else if (now - gameOverSince_ > 2.5) {
        if (!leaveWhenOver && view.Shows("GameOverHomeButton")) hands.Press("GameOverHomeButton");
        over_ = true;
    }
}

}  // namespace draug::game
