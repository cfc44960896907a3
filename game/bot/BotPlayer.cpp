/*
 * Runs the bot once per frame: look at the world, notice a change of scene, let either the battle
 * or the hub decide, then send the result through the hands. A different player entity ends the
 * old battle and drops the hub, so each scene starts with fresh state. The battle and its record
 * are made and dropped together, which is why Feed checks only the battle.
 */
#include "bot/BotPlayer.h"

#include "core/World.h"
#include "log/Log.h"

namespace draug::game {

namespace {
// The battle is the scene with an attack button; everything else is between battles.
bool InBattle(const BotView& v) {
    return v.hasPlayer && (v.Shows("AttackButton") || v.Shows("GameOverScreen"));
}

// --bot SKILL starts this player; the skills are content (content/bot/skills.json).
const bool kRegistered = [] {
    // This runs while the program's static objects are set up, so the factory is known before main
    // starts. A skill that fails to load gives no driver and leaves the reason in the error.
    SetInputDriverFactory(
        [](const AppOptions& options, std::string& error) -> std::unique_ptr<InputDriver> {
            BotSkill skill;
            const std::filesystem::path file =
                std::filesystem::path(FindContentDir(options, nullptr)) / "bot" / "skills.json";
            if (!BotSkill::Load(file, options.bot, skill, error)) return nullptr;
            return std::make_unique<BotPlayer>(std::move(skill), options.seed, options.botBattles);
        });
    return true;
}();
}  // namespace

BotPlayer::BotPlayer(BotSkill skill, uint64_t seed, int battles)
    : skill_(std::move(skill)), rng_(seed ^ 0xb07b07b07ull), battlesWanted_(battles) {
    Log::Info("bot: playing as " + skill_.name);
}

// A battle cut short by the end of the program still gets its line.
BotPlayer::~BotPlayer() { EndBattle(); }

void BotPlayer::EndBattle() {
    if (record_) record_->Tell();
    record_.reset();
    battle_.reset();
}

void BotPlayer::Feed(World& world) {
    const double now = world.RealTime();
    // Speeds in the view are measured in game time, while the hands further down count real time
    // for how long a button is held.
    const float dt = static_cast<float>(world.Time() - lastGame_);
    BotView view = BotView::Look(world, skill_, seen_ ? &view_ : nullptr, dt);
    lastGame_ = world.Time();

    Entity* player = world.FindEntity("Player");
    if (player != player_.Get()) {
        // A scene was loaded: a new battle, or the way back to the hub.
        EndBattle();
        hub_.reset();
        hands_.LetGo();
        player_ = player;
        if (InBattle(view)) {
            ++battles_;
            battle_ = std::make_unique<BotBattle>(skill_, rng_);
            record_ = std::make_unique<BotBattleRecord>(battles_, world.Time());
        }
    }
    if (battle_) {
        record_->Watch(world, view, seen_ ? &view_ : nullptr, world.Time());
        // With 3 battles wanted this is true from the third on; with 0 it never is, and the bot
        // plays without end.
        const bool last = battlesWanted_ > 0 && battles_ >= battlesWanted_;
        battle_->Play(view, hands_, now, last);
        if (record_->Died() && !record_->Told()) record_->Tell();
        if (battle_->Over() && last) world.Quit();
    } else {
        if (!hub_) hub_ = std::make_unique<BotHub>(skill_, rng_);
        hub_->Play(world, view, hands_, now);
    }
    hands_.Apply(world, static_cast<float>(now - lastReal_));
    lastReal_ = now;
    // The old look is replaced only now, because Look and Watch both needed it as the frame
    // before.
    view_ = std::move(view);
    seen_ = true;
}

}  // namespace draug::game
