#pragma once
// Who plays the soak. The soak drives the battle frame by frame and asks its player, before
// each frame, to feed that frame's input; any player that only uses the game's own input
// (keys, on-screen buttons, UI presses) can stand in for the random one.
#include <cstdint>
#include <memory>
#include <string>

namespace draug {

class World;

class SoakPlayer {
public:
    virtual ~SoakPlayer() = default;
    // Feeds the input of frame `frame` into world.GetInput() (already begun for the frame).
    virtual void Play(World& world, int64_t frame) = 0;
};

// "random": holds and lets go of the movement keys at random, jumps, rolls and attacks,
// pauses now and then and resumes or restarts the battle, and on the game-over screen
// sometimes asks for the rewarded video before it restarts. "beginner", "average", "good"
// (any skill of content/bot/skills.json): the game's player bot, which also goes home, shops
// and comes back through the portal between battles. Null for an unknown name.
std::unique_ptr<SoakPlayer> MakeSoakPlayer(const std::string& name, uint64_t seed);

}  // namespace draug
