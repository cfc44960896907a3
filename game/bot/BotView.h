#pragma once
// What the bot sees of the game, looked at between two frames: what a person sees on the
// screen. The player's place, facing and health bar; every live enemy with its place, its
// facing and whether it is swinging (its animation); what is thrown at the player (bolts,
// bombs) with where it is going; coins and health pick-ups; and which panels and buttons
// are showing. It reads the world and never changes it.
#include <string>
#include <vector>

#include "bot/BotSkill.h"
#include "core/Math.h"
#include "core/Object.h"

namespace draug {
class World;
class Entity;
}  // namespace draug

namespace draug::game {

struct BotView {
    struct Foe {
        Ref<Entity> entity;
        std::string name;  // as the template names it, without "(Clone)"
        Vec2 position;
        int facing = 1;         // +1 looks toward +x
        bool swinging = false;  // its animation shows an attack
        bool boss = false;
        float halfWidth = 0.4f;              // of its body
        float bodyLow = 0, bodyHigh = 1.8f;  // the heights its body spans
        // How far its blow reaches from its middle, ahead and behind (0: it has no blow).
        float bladeFront = 0, bladeBack = 0;
    };
    struct Hazard {
        Ref<Entity> entity;
        std::string name;
        Vec2 position;
        Vec2 velocity;
        float fall = 0;       // how fast it falls faster (gravity on its body)
        bool strike = false;  // the sword cuts it
    };
    struct Pickup {
        Vec2 position;
        bool health = false;  // else a coin
        Ref<Entity> entity;
    };

    std::string scene;
    bool hasPlayer = false;
    Vec2 player;
    Vec2 playerVelocity;
    int facing = 1;
    int health = 0;
    int maxHealth = 0;
    bool dead = false;
    bool grounded = false;
    std::vector<Foe> foes;
    std::vector<Hazard> hazards;
    std::vector<Pickup> pickups;
    // The panels and buttons the bot acts on that are showing ("GameOverScreen", ...).
    std::vector<std::string> shown;
    bool Shows(const std::string& name) const;

    // Looks at the world; `before` is the previous look, for the speed of what has no body.
    static BotView Look(World& world, const BotSkill& skill, const BotView* before, float dt);
    // The name without a trailing "(Clone)".
    static std::string BaseName(const std::string& name);
};

}  // namespace draug::game
