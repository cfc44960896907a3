// The player's effect switches: each one off skips its effect on a hit and leaves the rest of
// the hit (damage, the hit-stop's flag and timing, the other effects) as it was.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "presentation/ScreenShakeScript.h"
#include "ui/PlayerOptions.h"

namespace draug::game::test {
namespace {

struct Seen {
    bool cameraMoved = false;
    bool flashed = false;
    bool slowed = false;
    double flagClearedAt = -1;  // game seconds after the hit
    int health = 0;
    float shakeLeft = 1;
};

Seen OneHit(const char* switchedOff) {
    PlayerOptions options("");
    if (switchedOff) options.Set(switchedOff, 0);
    PlayerWorld p;
    options.UseIn(p.w);
    Entity* camera = p.w.CreateEntity("Main Camera");
    auto* shake = camera->AddScript<ScreenShakeScript>();
    p.Settle();
    Vec3 still = camera->Position();
    double hitAt = p.w.Time();
    p.status->TakeDamage(30);
    Seen s;
    for (int i = 0; i < 40; ++i) {
        s.flashed |= p.sprite->GetColor() == Color::Red();
        s.cameraMoved |= camera->Position() != still;
        s.slowed |= p.w.TimeScale() < 1;
        if (s.flagClearedAt < 0 && !p.levelManager->damageEffetBool) s.flagClearedAt = p.w.Time() - hitAt;
        p.Frame();
    }
    s.health = p.status->currentHealth;
    s.shakeLeft = DumpScript(*shake)["fields"]["shakeTimeRemaining"].get<float>();
    return s;
}

TEST(EffectSwitches, EachSkipsOnlyItsOwnEffect) {
    struct Case {
        const char* off;
        bool camera, flash, slow;
    } cases[] = {
        {nullptr, true, true, true},
        {"ScreenShake", false, true, true},
        {"HitFlash", true, false, true},
        {"HitStop", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off ? c.off : "all on");
        Seen s = OneHit(c.off);
        EXPECT_EQ(s.cameraMoved, c.camera);
        EXPECT_EQ(s.flashed, c.flash);
        EXPECT_EQ(s.slowed, c.slow);
        EXPECT_EQ(s.health, 70) << "the damage is the same";
        EXPECT_LE(s.shakeLeft, 0) << "the shake's time runs out, seen or not";
        // The hit-stop's flag is up for its 0.05 s delay and 0.02 s run, on or off.
        EXPECT_GE(s.flagClearedAt, 0.07 - 1e-6);
        EXPECT_LE(s.flagClearedAt, 0.09 + 1e-6);
    }
}

TEST(EffectSwitches, DefaultToOnWithoutOptionsAndLargeTextScalesText) {
    World w;
    EXPECT_TRUE(PlayerOptions::On(w, "ScreenShake"));
    EXPECT_FALSE(PlayerOptions::On(w, "LargeText"));
    EXPECT_FLOAT_EQ(PlayerOptions::TextScale(w), 1);
    {
        PlayerOptions options("");
        options.UseIn(w);
        options.Set("LargeText", 1);
        options.Set("ScreenShake", 0);
        EXPECT_FLOAT_EQ(PlayerOptions::TextScale(w), 1.25f);
        EXPECT_FALSE(PlayerOptions::On(w, "ScreenShake"));
    }
    EXPECT_TRUE(PlayerOptions::On(w, "ScreenShake")) << "options that are gone read as none";
    EXPECT_FLOAT_EQ(PlayerOptions::TextScale(w), 1);
}

}  // namespace
}  // namespace draug::game::test
