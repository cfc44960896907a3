// The bot and pick-ups it cannot take: a coin hanging out of a jump's reach is left alone, and
// one it has stood under for a while without taking it is given up, so the bot goes back to
// the fight instead of waiting under it for good. Fed looks made by hand, as the screen would
// show them: the player on the ground at x 0, a draug 5 to the right, one coin.
#include <gtest/gtest.h>

#include <filesystem>

#include "bot/BotBattle.h"
#include "core/World.h"

namespace draug::game {
namespace {

TEST(BotPickup, ACoinOutOfReachIsLeftForTheFight) {
    struct Case {
        const char* what;
        Vec2 coin;
        double from, to;  // the seconds of play in which the bot should head for the draug
    } cases[] = {
        {"far above a jump, to the left: never fetched", {-2, 6}, 0.5, 1.0},
        {"just overhead, in the air: given up after standing under it", {0, 2.5f}, 3.0, 3.5},
    };
    BotSkill skill;
    std::string error;
    ASSERT_TRUE(BotSkill::Load(std::filesystem::path(DRAUG_GAME_CONTENT_DIR) / "bot" / "skills.json",
                               "good", skill, error))
        << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        BotView view;
        view.scene = "SampleScene";
        view.hasPlayer = true;
        view.player = {0, -3.2f};
        view.grounded = true;
        view.health = view.maxHealth = 100;
        BotView::Foe draug;
        draug.entity = w.CreateEntity("EnemyDraug(Clone)");
        draug.name = "EnemyDraug";
        draug.position = {5, -3.2f};
        draug.facing = -1;
        draug.bladeFront = 1.0f;
        view.foes.push_back(draug);
        view.pickups.push_back({c.coin, false, w.CreateEntity("Coin(Clone)")});

        std::mt19937_64 rng(3);
        BotBattle bot(skill, rng);
        BotHands hands;
        for (double now = 0; now < c.to; now += 0.02) {
            bot.Play(view, hands, now, false);
            if (now >= c.from) {
                ASSERT_GT(hands.StickX(), 0) << "at " << now << " s it should walk to the draug";
            }
        }
    }
}

}  // namespace
}  // namespace draug::game
