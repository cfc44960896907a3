// The sword strike: what it hits, the lock after it, and refusals.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/EnemyHealthbar.h"
#include "enemies/witch/WitchLightningBoltScript.h"
#include "player/PlayerAttack.h"

namespace draug::game::test {
namespace {

struct Arena : PlayerWorld {
    PlayerAttack* attack = nullptr;
    explicit Arena(int maxDamage = 20) : PlayerWorld(Setup{.maxDamage = maxDamage}) {
        Entity* point = w.CreateEntity("AttackPoint", player);
        point->SetLocalPosition({1.3f, 1.6f, 0});
        attack = player->AddScript<PlayerAttack>();
        attack->animator = animator;
        attack->attackPoint = point;
        attack->enemyLayers = LayerMask::Of(8);
        attack->attackRange = 0.7f;
        attack->attackCooldown = 0.35f;
        Settle();
    }
    // An enemy's body and its floating bar on a child, without its health.
    Entity* EnemyBody(const char* name, Vec2 at) {
        Entity* e = w.CreateEntity(name);
        e->SetTag("Enemy");
        e->SetLayer(8);
        e->SetLocalPosition({at.x, at.y, 0});
        e->AddComponent<Collider>()->size = {0.5f, 1.2f};
        Entity* bar = w.CreateEntity("Healthbar", e);
        bar->AddScript<EnemyHealthbar>()->slider = bar->AddComponent<Slider>();
        return e;
    }
    // An enemy with plenty of health.
    EnemyHealth* Enemy(const char* name, Vec2 at) {
        auto* health = EnemyBody(name, at)->AddScript<EnemyHealth>();
        health->maxHealth = 1000;
        return health;
    }
    Entity* Thing(const char* name, Vec2 at, const char* tag = "Untagged") {
        Entity* e = w.CreateEntity(name);
        e->SetTag(tag);
        e->SetLayer(8);
        e->SetLocalPosition({at.x, at.y, 0});
        e->AddComponent<Collider>()->size = {0.3f, 0.3f};
        return e;
    }
    float Lost(const EnemyHealth* h) const { return 1000 - h->CurrentHealth(); }
};

TEST(PlayerAttack, AStrikeAtNothingStillAnimatesSoundsAndLocks) {
    Arena a;
    a.attack->Attack();
    EXPECT_EQ(a.animator->CurrentState(), "Player_attack_anim");
    EXPECT_EQ(a.Played("weapon"), 1);
    EXPECT_FALSE(a.attack->canAttack);

    // Locked for 0.35 s of game time; the lock stands still while the game is paused.
    a.w.SetTimeScale(0);
    a.Frames(40);
    EXPECT_FALSE(a.attack->canAttack);
    a.w.SetTimeScale(1);
    a.Frames(17);
    EXPECT_FALSE(a.attack->canAttack);
    a.attack->Attack();
    EXPECT_EQ(a.Played("weapon"), 1) << "a press during the lock does nothing";
    a.Frames(2);
    EXPECT_TRUE(a.attack->canAttack);
    a.attack->Attack();
    EXPECT_EQ(a.Played("weapon"), 2);
}

TEST(PlayerAttack, HitsEveryEnemyInReachWithTheProfilesDamage) {
    Arena a(23);
    EnemyHealth* near = a.Enemy("Near", {0.6f, 0.1f});
    EnemyHealth* close = a.Enemy("Close", {1.0f, 0.1f});
    EnemyHealth* far = a.Enemy("Far", {3.0f, 0.1f});
    EnemyHealth* behind = a.Enemy("Behind", {-1.0f, 0.1f});
    a.Frame();
    a.attack->Attack();
    EXPECT_EQ(a.Lost(near), 23);
    EXPECT_EQ(a.Lost(close), 23);
    EXPECT_EQ(a.Lost(far), 0);
    EXPECT_EQ(a.Lost(behind), 0);

    // Facing left, the attack point is mirrored with the player.
    a.Frame([](Input& in) { in.KeyEvent(Key::Left, true); });
    a.Frame([](Input& in) { in.KeyEvent(Key::Left, false); });
    for (int i = 0; i < 100 && !a.attack->canAttack; ++i) a.Frame();  // the hit-stop slowed the lock
    a.attack->Attack();
    EXPECT_EQ(a.Lost(behind), 23);
    EXPECT_EQ(a.Lost(near), 23);
}

// The attack button is read before the scripts made in the frame before begin: a strike then
// reaches an EnemyHealth that has not begun. It counts in full, and the begin that follows
// keeps it.
TEST(PlayerAttack, AStrikeOnAnEnemyMadeTheFrameBeforeCounts) {
    Arena a;
    a.levelManager->enemyHealthMultiplier = 1.2f;
    Entity* body = a.EnemyBody("Draug", {0.6f, 0.1f});
    a.Frame();
    auto* health = body->AddScript<EnemyHealth>();  // begins in the next frame
    health->maxHealth = 1000;
    a.attack->Attack();
    for (const LogLine& line : a.log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 1200 - 20);
    EXPECT_FALSE(a.attack->canAttack) << "the strike's lock runs";
    EXPECT_TRUE(a.levelManager->damageEffetBool) << "the hit asked for the hit-stop";
    a.Frame();
    EXPECT_FLOAT_EQ(health->CurrentHealth(), 1200 - 20);
    EXPECT_FLOAT_EQ(health->maxHealth, 1200) << "scaled once";
}

TEST(PlayerAttack, EachColliderCountsAndAChildFindsTheHealthOfItsAncestor) {
    Arena a;
    EnemyHealth* big = a.Enemy("Big", {0.6f, 0.1f});
    Entity* hurtbox = a.w.CreateEntity("Hurtbox", &big->GetEntity());
    hurtbox->SetTag("Enemy");
    hurtbox->SetLayer(8);
    hurtbox->SetLocalPosition({0.2f, 0.5f, 0});
    hurtbox->AddComponent<Collider>()->size = {0.3f, 0.3f};
    a.Frame();
    a.attack->Attack();
    EXPECT_EQ(a.Lost(big), 40) << "two colliders in the circle: hit twice";
}

TEST(PlayerAttack, CutsBoltsAndLeavesOtherCollidersAlone) {
    Arena a;
    EnemyHealth* enemy = a.Enemy("Draug", {0.9f, 0.1f});
    Entity* bolt = a.Thing("Bolt", {0.6f, 0.8f});
    auto* boltScript = bolt->AddScript<WitchLightningBoltScript>();
    boltScript->explosionPrefab = {"Burst"};
    boltScript->flyTime = 60;  // standing in the air (speed 0) until struck
    // Tagged "Enemy" without any EnemyHealth, and a plain collider: nothing happens to them.
    a.Thing("Shield", {0.5f, 0.4f}, "Enemy");
    a.Thing("Rock", {0.4f, 0.6f});
    a.Frame();
    a.attack->Attack();
    EXPECT_TRUE(bolt->IsDestroyPending()) << "the strike cut the bolt";
    int bursts = 0;
    for (auto& e : a.w.Entities()) bursts += e->Name() == "Burst(Clone)";
    EXPECT_EQ(bursts, 1) << "one explosion where it was cut";
    EXPECT_EQ(a.Lost(enemy), 20);
}

TEST(PlayerAttack, RefusedAfterThePlayersDeath) {
    Arena a;
    EnemyHealth* enemy = a.Enemy("Draug", {0.6f, 0.1f});
    a.Frame();
    a.status->TakeDamage(100);
    a.attack->Attack();
    EXPECT_EQ(a.Played("weapon"), 0);
    EXPECT_EQ(a.Lost(enemy), 0);
    EXPECT_TRUE(a.attack->canAttack) << "no lock either: nothing happened";
    EXPECT_NE(a.animator->CurrentState(), "Player_attack_anim");
}

}  // namespace
}  // namespace draug::game::test
