// Hits the player can see coming and blows that land where they are aimed: every enemy's
// attack shows for a moment before it hurts, and a boss's blow swung at a player in its reach
// hurts them, wherever in that reach they stand.
#include "Arena.h"
#include "anim/Animator.h"
#include "enemies/crow/CrowControllerScript.h"

namespace draug::game::test {
namespace {

struct Threat {
    const char* what;
    // Sets the enemy up; the player stands where the case puts it.
    std::function<void(Arena&)> make;
    // Whether the threat shows on screen yet (its swing or cast has begun, or it has arrived).
    std::function<bool(Arena&)> shows;
};

bool InState(Arena& a, const char* entity, const char* state) {
    for (Entity* e : a.All(entity))
        if (auto* anim = e->GetComponent<Animator>(); anim && anim->IsInState(state)) return true;
    return false;
}

// The time from the frame a threat first shows to the frame it first hurts; -1 if it never
// showed or never hurt within `seconds`.
double WarningOf(Arena& a, const Threat& t, double seconds) {
    t.make(a);
    const int health = a.status->currentHealth;
    double shown = -1;
    const double until = a.w.Time() + seconds;
    while (a.w.Time() < until) {
        a.Frame();
        if (shown < 0 && t.shows(a)) shown = a.w.Time();
        if (a.status->currentHealth < health) return shown < 0 ? 0 : a.w.Time() - shown;
    }
    return -1;
}

TEST(FairHits, EveryAttackShowsAReactionTimeBeforeItHurts) {
    const Threat threats[] = {
        {"a draug's swing",
         [](Arena& a) {
             a.Draug(0);
             a.Run(1.2);  // risen
             a.MovePlayer(0.9f);
         },
         [](Arena& a) { return InState(a, "EnemyDraug(Clone)", "Draug_attack_anim"); }},
        {"the Draug boss's axe",
         [](Arena& a) {
             a.MovePlayer(1.2f);
             a.Make("DraugBoss", {0, kGroundTop, 0});
         },
         [](Arena& a) { return InState(a, "DraugBoss(Clone)", "Draug2_attack_anim"); }},
        {"the Peikko's club",
         [](Arena& a) {
             a.MovePlayer(1.2f);
             a.Make("Peikko", {0, kGroundTop, 0});
         },
         [](Arena& a) { return InState(a, "Peikko(Clone)", "Peikko_attack_anim"); }},
        {"a witch's bolt, thrown as she leaves her portal beside the player",
         [](Arena& a) {
             a.MovePlayer(0);
             a.Make("WitchSpawnPortal", {0.6f, -3.0f, 0});
         },
         [](Arena& a) { return a.Count("EnemyWitch(Clone)") > 0; }},
        {"a witch's bolt, thrown as the player walks up to her",
         [](Arena& a) {
             a.Witch(3);
             a.Run(0.5);
             a.MovePlayer(3.5f);
         },
         [](Arena& a) { return InState(a, "EnemyWitch(Clone)", "Witch_attack_anim"); }},
        {"the demon's strike",
         [](Arena& a) {
             a.Make("DemonGuard", {0, kGroundTop, 0});
             a.Frame();
             a.MovePlayer(0.8f);
         },
         [](Arena& a) { return InState(a, "Demon", "Demon_attack_animation"); }},
        {"the Fallen God's hammer, the player in its reach as it arrives",
         [](Arena& a) {
             a.MovePlayer(7);
             a.Make("FallenGod", {9, kGroundTop, 0});
         },
         [](Arena& a) { return a.Count("FallenGod(Clone)") > 0; }},
        {"the Fallen God's lightning along the ground, the player just out of the hammer's reach",
         [](Arena& a) {
             a.MovePlayer(5);
             a.Make("FallenGod", {9, kGroundTop, 0});
         },
         [](Arena& a) { return a.Count("FallenGodLightning(Clone)") > 0; }},
        {"the Fallen God's lightning from above, the player in the air",
         [](Arena& a) {
             a.MovePlayer(0, -1.9f);
             a.player->GetComponent<Body>()->SetGravityScale(0);
             a.Make("FallenGod", {9, kGroundTop, 0});
         },
         [](Arena& a) { return a.Count("FallenGodLightning(Clone)") > 0; }},
        {"a crow's bomb, the player standing under its flight",
         [](Arena& a) {
             a.w.Physics().SetLayerCollision(10, 7, false);
             a.w.Physics().SetLayerCollision(10, 8, false);
             a.MovePlayer(0.3f);
             a.Make("EnemyCrow", {0, 2.0f, 0})->GetScript<CrowControllerScript>()->moveSpeed = 0;
         },
         [](Arena& a) { return a.Count("CrowBomb(Clone)") > 0; }},
    };
    for (const Threat& t : threats) {
        SCOPED_TRACE(t.what);
        Arena a;
        const double warning = WarningOf(a, t, 8);
        ASSERT_GE(warning, 0) << "it never hurt";
        EXPECT_GE(warning, 0.4) << "hurt " << warning << " s after it showed";
    }
}

// A player standing at the boss's own x, in its body, is in its reach (its attack zone starts
// at its middle): the strike swung at them must land.
TEST(FairHits, ABossBlowHurtsAPlayerStandingInTheBossItself) {
    struct Case {
        const char* boss;
        float offset;  // of the player from the boss's x
    } cases[] = {
        {"DraugBoss", 0},
        {"DraugBoss", 0.3f},
        {"Peikko", 0},
        {"Peikko", -0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boss) + " at " + std::to_string(c.offset));
        Arena a;
        // The game's player is 0.55 wide (its template's capsule at half scale).
        Collider* body = a.player->GetComponent<Collider>();
        body->SetEnabled(false);
        body->size = {0.55f, 1.6f};
        body->offset = {0, 0.8f};
        body->SetEnabled(true);
        a.MovePlayer(c.offset);
        a.Make(c.boss, {0, kGroundTop, 0});
        a.Run(5);
        EXPECT_LT(a.status->currentHealth, 100);
    }
}

}  // namespace
}  // namespace draug::game::test
