// The player as content places it: content/templates/Player.json with the game's own sheet
// and animation graph. Checks that its references hold and that its design values give the
// movement they are meant to give.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "core/ScriptRegistry.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/EnemyHealthbar.h"
#include "player/PlayerAttack.h"

namespace draug::game::test {
namespace {

struct TemplatePlayer : PlayerWorld {
    TemplatePlayer() : PlayerWorld(Setup{.fromTemplate = true}) {}
};

TEST(PlayerTemplate, LoadsWithEveryReferenceAndFindsTheScenesHealthBar) {
    TemplatePlayer p;
    ASSERT_NE(p.player, nullptr) << (p.log.Lines().empty() ? "" : p.log.Lines()[0].text);
    EXPECT_EQ(p.player->Tag(), "Player");
    EXPECT_EQ(p.player->Layer(), 7);
    EXPECT_EQ(p.player->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    ASSERT_NE(p.controller, nullptr);
    ASSERT_NE(p.status, nullptr);
    auto* attack = p.player->GetScript<PlayerAttack>();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(p.controller->animator.Get(), p.animator);
    EXPECT_EQ(attack->animator.Get(), p.animator);
    EXPECT_EQ(p.controller->groundCheck.Get(), p.groundCheck);
    EXPECT_EQ(p.animator->graph, "player");
    EXPECT_TRUE(HasOperation(*attack, "Attack"));

    p.Settle();
    p.status->TakeDamage(10);
    EXPECT_FLOAT_EQ(p.healthSlider->Value(), 90) << "the bar of the scene, found at the start";

    // Every state the scripts play is in the graph: no warning for an unknown name.
    for (const char* state : {"Player_crouch_anim", "Player_crouch_up_anim", "Player_roll_anim", "Player_attack_anim",
                              "Player_death_anim"}) {
        p.animator->Play(state);
        EXPECT_EQ(p.animator->CurrentState(), state);
    }
    p.animator->SetFloat("Speed", 1);
    p.animator->SetBool("IsJumping", true);
    p.animator->SetTrigger("Jump");
    for (const LogLine& l : p.log.Lines()) EXPECT_NE(l.level, LogLevel::Warning) << l.text;
}

TEST(PlayerTemplate, StandsWalksJumpsAboutTwoMetresAndRolls) {
    TemplatePlayer p;
    ASSERT_NE(p.player, nullptr);
    p.Settle();
    ASSERT_TRUE(p.controller->isGrounded);
    EXPECT_NEAR(p.player->Position().y, 0, 0.05f);
    EXPECT_NEAR(p.body->Mass(), 1.0f, 0.05f);

    p.Frame([](Input& in) { in.SetVirtualAxis("Horizontal", 1); });
    p.Frames(10);
    EXPECT_FLOAT_EQ(p.Velocity().x, 5);

    // A held jump: up to about 2 m, back down in under a second, grounded again.
    p.Frame([](Input& in) { in.VirtualButtonEvent("Jump", true); });
    float top = 0;
    int airborne = 0;
    p.Frame();
    while (!p.controller->isGrounded && airborne < 200) {
        top = std::max(top, p.player->Position().y);
        p.Frame();
        ++airborne;
    }
    EXPECT_NEAR(top, 2.05f, 0.15f);
    EXPECT_LT(airborne * kFrame, 0.9f);
    EXPECT_TRUE(p.controller->isGrounded);

    // A tapped jump: the cut at release keeps it low.
    p.Frame([](Input& in) { in.VirtualButtonEvent("Jump", false); });
    p.Frames(2);
    p.Frame([](Input& in) { in.VirtualButtonEvent("Jump", true); });
    p.Frames(2);
    p.Frame([](Input& in) { in.VirtualButtonEvent("Jump", false); });
    float hop = 0;
    for (int i = 0; i < 100 && !p.controller->isGrounded; ++i) {
        hop = std::max(hop, p.player->Position().y);
        p.Frame();
    }
    EXPECT_LT(hop, 1.0f);
    EXPECT_GT(hop, 0.3f);

    // Stick down while running: a roll of 0.4 s at 11 m/s.
    p.Frames(40);
    float x0 = p.player->Position().x;
    p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", -1); });
    p.Frame([](Input& in) { in.SetVirtualAxis("Vertical", 0); });
    p.Frames(19);
    EXPECT_NEAR(p.player->Position().x - x0, 4.4f, 0.25f);
}

TEST(PlayerTemplate, TheStrikeReachesAnEnemyAtArmsLengthOnly) {
    struct Case {
        float x;  // the enemy's centre, from the player's feet
        bool hit;
    };
    const Case cases[] = {{0.5f, true}, {1.2f, true}, {2.0f, false}, {-0.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        TemplatePlayer p;
        ASSERT_NE(p.player, nullptr);
        // Draug-sized: 0.8 wide, 1.9 tall, on the enemy layer.
        Entity* e = p.w.CreateEntity("Draug");
        e->SetTag("Enemy");
        e->SetLayer(8);
        e->SetLocalPosition({c.x, 0, 0});
        auto* box = e->AddComponent<Collider>();
        box->size = {0.8f, 1.9f};
        box->offset = {0, 0.95f};
        Entity* bar = p.w.CreateEntity("Healthbar", e);
        bar->AddScript<EnemyHealthbar>()->slider = bar->AddComponent<Slider>();
        auto* health = e->AddScript<EnemyHealth>();
        health->maxHealth = 1000;
        p.Settle();
        p.player->GetScript<PlayerAttack>()->Attack();
        EXPECT_EQ(health->CurrentHealth() < 1000, c.hit);
    }
}

}  // namespace
}  // namespace draug::game::test
