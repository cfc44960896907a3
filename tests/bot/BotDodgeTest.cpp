// The bot against what is thrown at it, in the real battle arena with the spawner removed:
// one bolt at a time comes at the player as the game throws it. A bot that notices gets
// away unhurt, each in its own way (a ground bolt jumped, a falling one stepped away from, a
// witch's bolt cut); the same bot that does not notice is hit, which shows the bolt would
// have hurt. In the same arena, a foe in reach is struck at the skill's pace.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../flow/FlowTest.h"
#include "bot/BotPlayer.h"
#include "content/Content.h"
#include "core/World.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/draug/DraugController.h"
#include "enemies/fallengod/FallenGodLightningScript.h"
#include "player/PlayerStatus.h"

namespace draug::game {
namespace {

using draug::test::GameWorld;
using draug::test::kFrame;

enum class Bolt { Ground, Falling, Witch };

struct Outcome {
    int healthLost = 0;
    float highest = 0;   // of the player's feet above where it stood
    float farthest = 0;  // of the player from where it stood, sideways
    bool boltGone = false;
};

// The battle scene without its spawner, and the good skill: false with a failure added.
bool EmptyArena(GameWorld& g, BotSkill& skill) {
    World& w = g.world;
    if (!w.LoadSceneNow("SampleScene")) {
        ADD_FAILURE() << "SampleScene did not load";
        return false;
    }
    w.Destroy(w.FindEntity("EnemySpawner"));
    std::string error;
    if (!BotSkill::Load(std::filesystem::path(DRAUG_GAME_CONTENT_DIR) / "bot" / "skills.json",
                        "good", skill, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}

Outcome Throw(Bolt bolt, float dodgeChance) {
    GameWorld g;
    World& w = g.world;
    BotSkill skill;
    if (!EmptyArena(g, skill)) return {};
    skill.dodgeChance = dodgeChance;
    skill.missChance = 0;
    BotPlayer bot(skill, 7, -1);
    for (int i = 0; i < 30; ++i) {  // settle on the ground
        w.GetInput().BeginFrame();
        bot.Feed(w);
        w.Frame(kFrame);
    }
    Entity* player = w.FindEntity("Player");
    PlayerStatus* status = player->GetScript<PlayerStatus>();
    const Vec3 start = player->Position();
    const int health = status->currentHealth;

    const char* name = bolt == Bolt::Witch ? "WitchLightningBolt" : "FallenGodLightning";
    Ref<Entity> thrown = w.Content()->Instantiate(w, name);
    if (bolt == Bolt::Witch) {
        thrown->SetPosition({start.x + 5, start.y, 0});
    } else if (bolt == Bolt::Ground) {
        thrown->GetScript<FallenGodLightningScript>()->moveVertical = false;
        thrown->SetRotation({0, 0, 90});
        thrown->SetPosition({start.x + 7, -2.5f, 0});
    } else {
        thrown->GetScript<FallenGodLightningScript>()->moveVertical = true;
        thrown->SetPosition({start.x, 3.8f, 0});
    }

    Outcome out;
    for (int i = 0; i < 4 / kFrame && thrown; ++i) {
        w.GetInput().BeginFrame();
        bot.Feed(w);
        w.Frame(kFrame);
        out.highest = std::max(out.highest, player->Position().y - start.y);
        out.farthest = std::max(out.farthest, std::fabs(player->Position().x - start.x));
    }
    out.healthLost = health - status->currentHealth;
    out.boltGone = !thrown;
    return out;
}

TEST(BotDodge, WhatIsThrownIsEscapedWhenNoticedAndHitsWhenNot) {
    struct Case {
        const char* what;
        Bolt bolt;
    };
    const Case cases[] = {{"a ground bolt", Bolt::Ground},
                          {"a falling bolt", Bolt::Falling},
                          {"a witch's bolt", Bolt::Witch}};
    for (const Case& c : cases) {
        Outcome unseen = Throw(c.bolt, 0);
        EXPECT_GT(unseen.healthLost, 0) << c.what << " not noticed should hit";
        Outcome seen = Throw(c.bolt, 1);
        EXPECT_EQ(seen.healthLost, 0) << c.what << " noticed should be escaped";
        EXPECT_TRUE(seen.boltGone) << c.what << " should have ended within four seconds";
        if (c.bolt == Bolt::Ground) { EXPECT_GT(seen.highest, 1.0f) << "jumped over"; }
        if (c.bolt == Bolt::Falling) { EXPECT_GT(seen.farthest, 0.8f) << "stepped aside"; }
    }
}

// The bot in the empty arena with the skill `tune` makes of the good one, settled on the
// ground, and foes on foot made too strong to be killed.
struct BotInArena {
    GameWorld g;
    BotSkill skill;
    std::unique_ptr<BotPlayer> bot;
    Entity* player = nullptr;

    template <typename Tune>
    explicit BotInArena(Tune tune) {
        if (!EmptyArena(g, skill)) return;
        skill.missChance = 0;
        tune(skill);
        bot = std::make_unique<BotPlayer>(skill, 7, -1);
        for (int i = 0; i < 30; ++i) Frame();
        player = g.world.FindEntity("Player");
    }
    void Frame() {
        g.world.GetInput().BeginFrame();
        bot->Feed(g.world);
        g.world.Frame(kFrame);
    }
    Entity* Foe(const char* name, float dx) {
        Entity* foe = g.world.Content()->Instantiate(g.world, name);
        foe->GetScript<EnemyHealth>()->maxHealth = 100000;
        foe->SetPosition({player->Position().x + dx, player->Position().y, 0});
        return foe;
    }
};

// A foe that comes at the bot as it fights it: the health eight seconds cost the bot.
int FightFor8s(const char* foeName, float dodgeChance) {
    BotInArena a([&](BotSkill& s) { s.dodgeChance = dodgeChance; });
    if (!a.player) return -1;
    PlayerStatus* status = a.player->GetScript<PlayerStatus>();
    status->currentHealth = 100000;  // never dies, whatever lands
    a.Foe(foeName, 2.5f);
    for (int i = 0; i < 8 / kFrame; ++i) a.Frame();
    return 100000 - status->currentHealth;
}

// A boss's blow swung at the bot (the bosses reach farther than the sword, so the bot stands
// in their reach to strike them) is escaped when its look notices it, and lands when it does
// not: a bot that failed to notice does not step out of the blade's way all the same.
TEST(BotDodge, ABlowSwungAtItIsEscapedWhenNoticedAndLandsWhenNot) {
    for (const char* foe : {"DraugBoss", "Peikko"}) {
        EXPECT_GT(FightFor8s(foe, 0), 0) << foe << "'s blows not noticed should land";
        EXPECT_EQ(FightFor8s(foe, 1), 0) << foe << "'s blows noticed should be escaped";
    }
}

// A foe that stands in reach and takes every blow: the bot strikes it again each time its
// skill's interval is over, and never sooner. The interval is longer than a whole swing of the
// player's (cooldown and animation, about 0.6 s), so a bot striking at half its pace would show.
TEST(BotStrike, KeepsToItsSkillsStrikeInterval) {
    BotInArena a([](BotSkill& s) {
        s.strikeInterval = 1.0f;
        s.thinkTime = 0.05f;
        s.dodgeChance = 0;
    });
    ASSERT_TRUE(a.player);
    World& w = a.g.world;
    GameWorld& g = a.g;
    auto frame = [&] { a.Frame(); };
    a.Foe("EnemyDraug", 1.5f)->GetScript<DraugController>()->SetEnabled(false);

    std::vector<double> strikes;
    const double until = w.RealTime() + 6;
    while (w.RealTime() < until) {
        const int before = g.audio.CountOf("weapon");
        frame();
        if (g.audio.CountOf("weapon") > before) strikes.push_back(w.RealTime());
    }
    ASSERT_GE(strikes.size(), 4u) << "it strikes the foe in reach";
    for (size_t i = 1; i < strikes.size(); ++i) {
        const double gap = strikes[i] - strikes[i - 1];
        EXPECT_GE(gap, 1.0 - 1e-6) << "strike " << i << " too soon";
        EXPECT_LE(gap, 1.1) << "strike " << i << " late: it waits for nothing else";
    }
}

}  // namespace
}  // namespace draug::game
