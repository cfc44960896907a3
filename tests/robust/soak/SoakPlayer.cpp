#include "SoakPlayer.h"

#include <filesystem>
#include <optional>
#include <random>

#include "bot/BotPlayer.h"
#include "bot/BotSkill.h"
#include "core/World.h"
#include "input/Input.h"

namespace draug {
namespace {

class RandomPlayer : public SoakPlayer {
  public:
    explicit RandomPlayer(uint64_t seed) : rng_(seed) {}

    void Play(World& world, int64_t frame) override {
        Input& in = world.GetInput();
        if (Entity* over = world.FindEntity("GameOverScreen"); over && over->ActiveInHierarchy()) {
            // Look at the screen a moment, maybe take the video, then fight again.
            if (++overFrames_ == 90 && Chance(0.5)) in.PressUiButton("DoubleMoneyButton");
            if (overFrames_ >= 240) {
                in.PressUiButton("GameOverRestartButton");
                overFrames_ = 0;
            }
            ReleaseAll(in);
            return;
        }
        overFrames_ = 0;
        if (paused_ > 0) {
            // Mostly play on; now and then start the battle afresh (a battle whose waves have
            // run dry would otherwise go on with nothing in it).
            if (--paused_ == 0) in.PressUiButton(Chance(0.3) ? "RestartButton" : "ResumeButton");
            return;
        }
        if (frame % 60 == 0 && Chance(0.02)) {
            ReleaseAll(in);
            in.PressUiButton("PauseButton");
            paused_ = Between(10, 120);
            return;
        }
        if (--holdFrames_ <= 0) {
            // Left, right or stand, for a random while.
            ReleaseAll(in);
            int pick = Between(0, 3);
            if (pick < 2) {
                held_ = pick == 0 ? Key::Left : Key::Right;
                in.KeyEvent(*held_, true);
            }
            holdFrames_ = Between(10, 150);
        }
        Tap(in, Key::Space, 0.02);      // jump
        Tap(in, Key::LeftShift, 0.01);  // roll
        if (Chance(0.12)) in.PressUiButton("AttackButton");
    }

  private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng_); }
    void Tap(Input& in, Key k, double p) {
        if (!Chance(p)) return;
        in.KeyEvent(k, true);
        in.KeyEvent(k, false);
    }
    void ReleaseAll(Input& in) {
        if (held_) in.KeyEvent(*held_, false);
        held_.reset();
        holdFrames_ = 0;
    }

    std::mt19937_64 rng_;
    std::optional<Key> held_;
    int holdFrames_ = 0;
    int overFrames_ = 0;
    int paused_ = 0;
};

// The game's player bot at one of its skills: it fights, dies, goes home, shops and comes
// back through the portal, battle after battle, as a person playing for hours would.
class BotSoakPlayer : public SoakPlayer {
  public:
    BotSoakPlayer(game::BotSkill skill, uint64_t seed) : bot_(std::move(skill), seed, -1) {}
    void Play(World& world, int64_t) override { bot_.Feed(world); }

  private:
    game::BotPlayer bot_;
};

}  // namespace

std::unique_ptr<SoakPlayer> MakeSoakPlayer(const std::string& name, uint64_t seed) {
    if (name == "random") return std::make_unique<RandomPlayer>(seed);
    game::BotSkill skill;
    std::string error;
    const auto skills = std::filesystem::path(DRAUG_GAME_CONTENT_DIR) / "bot" / "skills.json";
    if (game::BotSkill::Load(skills, name, skill, error))
        return std::make_unique<BotSoakPlayer>(std::move(skill), seed);
    return nullptr;
}

}  // namespace draug
