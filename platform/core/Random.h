#pragma once
// The one random generator of the game. Seeded from --seed so a run can be replayed exactly.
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

private:
    static std::mt19937_64& Engine();
};

}  // namespace draug
