#pragma once
// The game's random generators, seeded from --seed so a run can be replayed exactly. Range
// draws from the game's stream, which decides what happens (spawns, drops, the sounds' pick);
// EffectRange from a stream of its own for what is only shown (the screen's shake), so an
// effect switched off, or drawn a different number of times, changes nothing that happens.
#include <cstdint>
#include <random>

namespace draug {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [min, max): the upper bound is excluded. min >= max returns min.
    static int Range(int min, int max);
    // Uniform float in [min, max]: both bounds included.
    static float Range(float min, float max);
    static uint64_t Draws();  // how many draws were made since the last Seed (for tests)
    // Uniform float in [min, max] from the effects' stream; not counted in Draws().
    static float EffectRange(float min, float max);

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& EffectEngine();
};

}  // namespace draug
