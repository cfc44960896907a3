#pragma once
// The bot's fight in the battle arena. Every look (one per reaction time) it decides where
// to stand and whether to strike, from what the look shows: it gets away from what is
// thrown at it (jumps what runs along the ground, steps aside from what falls, rolls away
// from what flies, or cuts it), from a blade being swung at it and from under a crow's dive,
// fetches health when hurt and coins when nothing is close (giving up one it cannot take),
// and otherwise walks up to the nearest enemy, faces it and strikes from the distance it
// keeps; a witch within the sword's reach is struck first, a crow passing overhead jumped at. Between looks it holds to that decision. After
// its death it waits for the game-over screen, takes the rewarded video if offered, and
// goes home.
#include <random>

#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "bot/BotView.h"

namespace draug::game {

class BotBattle {
  public:
    BotBattle(const BotSkill& skill, std::mt19937_64& rng) : skill_(skill), rng_(rng) {}

    // One frame; `now` is real time in seconds.
    void Play(const BotView& view, BotHands& hands, double now, bool leaveWhenOver);
    // The game-over screen has been seen and answered.
    bool Over() const { return over_; }

  private:
    void Decide(const BotView& view, BotHands& hands, double now);
    // The parts of a decision with no danger to dodge: whom to face, what to fetch (null:
    // nothing, or one given up), where to stand against the nearest foe, and what a witch in
    // reach or a crow overhead changes of that.
    const BotView::Foe* NearestFoe(const BotView& view) const;
    const BotView::Pickup* PickupToFetch(const BotView& view, float foeDistance, double now);
    void StandOff(const BotView& view, const BotView::Foe& nearest, BotHands& hands);
    void WitchOrCrowClose(const BotView& view, BotHands& hands);
    // Gets away from the first danger it sees, in this order; false when there is none.
    bool Dodge(const BotView& view, BotHands& hands, double now);
    bool DodgeThrown(const BotView& view, BotHands& hands, double now);
    bool DodgeDive(const BotView& view);
    bool DodgeSwing(const BotView& view, double now);
    // The first moment, within the danger time, that a thing at `r` from the chest moving at
    // `v` and falling at `fall` comes within reach; -1 if it does not.
    float WhenInReach(Vec2 r, Vec2 v, float fall) const;
    void Strike(const BotView& view, BotHands& hands, double now);
    void Steer(const BotView& view, BotHands& hands, double now);
    void AfterDeath(const BotView& view, BotHands& hands, double now, bool leaveWhenOver);
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    const BotSkill& skill_;
    std::mt19937_64& rng_;
    double nextLook_ = 0;
    double lastStrike_ = -100;
    // The decision held between looks.
    bool hasGoal_ = false;
    float goalX_ = 0;
    int faceTo_ = 0;        // turn this way once at the goal (0: as it stands)
    double holdUntil_ = 0;  // a dodge holds the stick until then
    float holdX_ = 0, holdY_ = 0;
    // Hazards already judged: whether this one is to be dodged.
    struct Judged {
        Ref<Entity> hazard;
        bool dodge = false;
    };
    std::vector<Judged> judged_;
    // Whether the bot gets away from this danger: judged once, as it first shows, and kept in
    // `j` until the danger is forgotten (it is no danger any more) or another takes its place.
    bool Dodges(Judged& j, const Ref<Entity>& danger);
    static void Forget(Judged& j, const Ref<Entity>& danger);
    // The pick-up being fetched, since when the bot has stood under it, and those given up:
    // one it has stood under for a while without taking is out of its reach.
    Ref<Entity> fetching_;
    double underSince_ = -1;
    std::vector<Ref<Entity>> givenUp_;
    bool GivenUp(const BotView::Pickup& p) const;
    // The swing being judged: whether the bot gets away from it.
    Judged swing_;
    // The crow's dive being judged: whether the bot steps out from under it.
    Judged dive_;
    double gameOverSince_ = -1;
    bool doubled_ = false;
    bool over_ = false;
};

}  // namespace draug::game
