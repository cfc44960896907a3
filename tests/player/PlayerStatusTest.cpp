// Hits, the hit flash and hit-stop request, healing, and the player's death.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "presentation/ScreenShakeScript.h"

namespace draug::game::test {
namespace {

struct Battle : PlayerWorld {
    ScreenShakeScript* shake = nullptr;
    Entity* spawner = nullptr;
    explicit Battle(int maxHealth = 100) : PlayerWorld(Setup{.maxHealth = maxHealth}) {
        shake = w.CreateEntity("Main Camera")->AddScript<ScreenShakeScript>();
        spawner = w.CreateEntity("EnemySpawner");
        Settle();
    }
    float ShakeField(const char* name) { return DumpScript(*shake)["fields"][name].get<float>(); }
};

// The bar's range is the profile's maximum (the scene's bar is made for 100): full health
// fills it after upgrades too.
TEST(PlayerStatus, StartsWithTheProfilesMaximumHealthOnAFullBar) {
    for (int maxHealth : {100, 150, 40}) {
        SCOPED_TRACE(maxHealth);
        Battle b(maxHealth);
        EXPECT_EQ(b.status->currentHealth, maxHealth);
        EXPECT_FLOAT_EQ(b.healthSlider->MaxValue(), static_cast<float>(maxHealth));
        EXPECT_FLOAT_EQ(b.healthSlider->Value(), static_cast<float>(maxHealth));
        b.status->TakeDamage(30);
        EXPECT_FLOAT_EQ(b.healthSlider->Value(), static_cast<float>(maxHealth - 30));
        EXPECT_FLOAT_EQ(b.healthSlider->MaxValue(), static_cast<float>(maxHealth));
    }
}

TEST(PlayerStatus, AHitShakesLowersTheBarAsksForTheHitStopAndFlashesRed) {
    Battle b;
    b.status->TakeDamage(30);
    EXPECT_EQ(b.status->currentHealth, 70);
    EXPECT_FLOAT_EQ(b.healthSlider->Value(), 70);
    EXPECT_FLOAT_EQ(b.ShakeField("shakeTimeRemaining"), 0.04f);
    EXPECT_FLOAT_EQ(b.ShakeField("shakePower"), 0.4f);
    EXPECT_TRUE(b.levelManager->damageEffetBool);
    EXPECT_EQ(b.sprite->GetColor(), Color::Red());
    EXPECT_FALSE(b.status->isDead);
    EXPECT_EQ(b.Played("playerDeath"), 0);

    // The slow-down starts 0.05 s after the hit; the flash ends 0.1 s of game time after it.
    b.Frames(2);
    EXPECT_EQ(b.w.TimeScale(), 1);
    b.Frame();
    EXPECT_FLOAT_EQ(b.w.TimeScale(), 0.1f);
    EXPECT_EQ(b.sprite->GetColor(), Color::Red());
    for (int i = 0; i < 20 && b.w.TimeScale() < 1; ++i) b.Frame();
    EXPECT_EQ(b.w.TimeScale(), 1);
    EXPECT_FALSE(b.levelManager->damageEffetBool);
    b.Frames(2);
    EXPECT_EQ(b.sprite->GetColor(), Color::White());
}

TEST(PlayerStatus, AHitDuringAPendingHitStopAsksForNoSecondOne) {
    Battle b;
    b.status->TakeDamage(10);
    size_t sequences = b.w.RunningSequenceCount();
    b.shake->StartShake(0, 0);
    b.sprite->SetColor(Color::White());
    b.status->TakeDamage(10);
    EXPECT_EQ(b.w.RunningSequenceCount(), sequences + 1) << "only the second flash";
    EXPECT_FLOAT_EQ(b.ShakeField("shakeTimeRemaining"), 0.04f);
    EXPECT_EQ(b.sprite->GetColor(), Color::Red());
    EXPECT_EQ(b.status->currentHealth, 80);
}

TEST(PlayerStatus, AFatalHitRunsTheDeathOnceAndIgnoresLaterHits) {
    Battle b;
    b.status->TakeDamage(60);
    b.Frames(30);
    // Exactly the health that is left kills; the second hit of the same frame is ignored.
    b.status->TakeDamage(40);
    b.status->TakeDamage(25);
    EXPECT_TRUE(b.status->isDead);
    EXPECT_EQ(b.status->currentHealth, 0);
    EXPECT_FLOAT_EQ(b.healthSlider->Value(), 0);
    EXPECT_EQ(b.Played("playerDeath"), 1);
    EXPECT_FALSE(b.controller->IsEnabled());
    EXPECT_EQ(b.animator->CurrentState(), "Player_death_anim");
    b.Frame();
    EXPECT_EQ(b.w.FindEntity("EnemySpawner"), nullptr);

    // The controller is off: input moves nothing any more.
    b.Frame([](Input& in) { in.KeyEvent(Key::Right, true); });
    b.Frames(3);
    EXPECT_FLOAT_EQ(b.Velocity().x, 0);

    for (int i = 0; i < 150; ++i) b.Frame();
    EXPECT_TRUE(b.gameOverScreen->ActiveSelf());
    EXPECT_EQ(b.levelManager->hightScoreText->Text(), "Score ");
    EXPECT_EQ(b.Played("playerDeath"), 1);
}

// The dead body comes to rest where it fell: on frictionless ground nothing else would stop
// a player killed while walking or rolling, and one killed in the air still comes down.
TEST(PlayerStatus, TheDeadPlayerStopsWhereItFell) {
    enum class When { Walking, Rolling, Jumping };
    for (When when : {When::Walking, When::Rolling, When::Jumping}) {
        SCOPED_TRACE(static_cast<int>(when));
        Battle b;
        b.Frame([&](Input& in) {
            in.KeyEvent(Key::Right, true);
            if (when == When::Rolling) in.KeyEvent(Key::LeftShift, true);
        });
        b.Frames(2);
        if (when == When::Jumping) b.Frame([](Input& in) { in.KeyEvent(Key::Space, true); });
        b.Frame();
        ASSERT_GT(b.Velocity().x, 4);
        b.status->TakeDamage(100);
        const float x = b.player->Position().x;
        b.Frames(90);
        EXPECT_NEAR(b.player->Position().x, x, 0.11f) << "at most the step that was under way";
        EXPECT_FLOAT_EQ(b.Velocity().x, 0);
        EXPECT_NEAR(b.player->Position().y, 0, 0.05f) << "on the ground";
    }
}

// Two seconds of game time pass between the fatal hit and the game-over screen; the
// hit-stop the hit asked for makes that longer in real time.
TEST(PlayerStatus, GameOverScreenTwoSecondsOfGameTimeAfterTheFatalHit) {
    for (bool hitStop : {false, true}) {
        SCOPED_TRACE(hitStop ? "with the hit-stop" : "without");
        Battle b;
        // With the flag already up the fatal hit asks for no hit-stop.
        if (!hitStop) b.levelManager->damageEffetBool = true;
        double game0 = b.w.Time(), real0 = b.w.RealTime();
        b.status->TakeDamage(100);
        int frames = 0;
        while (!b.gameOverScreen->ActiveSelf() && frames < 500) {
            b.Frame();
            ++frames;
        }
        ASSERT_TRUE(b.gameOverScreen->ActiveSelf());
        EXPECT_NEAR(b.w.Time() - game0, 2.0, 0.021);
        // The slow-down: 0.02 s of game time at a tenth, 0.18 s more of real time.
        EXPECT_NEAR(b.w.RealTime() - real0, hitStop ? 2.18 : 2.0, 0.021);
    }
}

// The bar shows the maximum as full: a pick-up never lifts health past it.
TEST(PlayerStatus, HealthPickUpsAddUpToTheMaximumAndNoFurther) {
    struct Case {
        int health;
        int expected;
    };
    const Case cases[] = {{90, 100}, {81, 100}, {80, 100}, {100, 100}, {40, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        Battle b;
        b.status->currentHealth = c.health;
        b.status->AddHealth(20);
        EXPECT_EQ(b.status->currentHealth, c.expected);
        if (c.health != 100) {
            EXPECT_FLOAT_EQ(b.healthSlider->Value(), c.expected);
        }
    }
}

TEST(PlayerStatus, AHealthPickUpAfterDeathRaisesHealthButTheDeadStayDead) {
    Battle b;
    b.status->TakeDamage(120);
    b.status->AddHealth(20);
    b.status->AddHealth(20);
    EXPECT_EQ(b.status->currentHealth, 20);
    EXPECT_TRUE(b.status->isDead);
    b.status->TakeDamage(5);
    EXPECT_EQ(b.status->currentHealth, 20);
}

}  // namespace
}  // namespace draug::game::test
