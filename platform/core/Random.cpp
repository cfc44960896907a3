/*
 * Keeps two separate random streams, one for draws that decide play and one for effects, each
 * built on first use with a fixed seed until Seed restarts both.
 */
#include "core/Random.h"

namespace draug {
namespace {
uint64_t g_draws = 0;
}

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

std::mt19937_64& Random::EffectEngine() {
    static std::mt19937_64 engine(0xeffec7);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
    EffectEngine().seed(seed ^ 0xeffec7eff3c75ull);
    g_draws = 0;
}

uint64_t Random::Draws() { return g_draws; }

int Random::Range(int min, int max) {
    ++g_draws;
    // Drawn before the bounds check, so an empty range still advances the stream by one.
    uint64_t raw = Engine()();
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Range(3, 7) has a span of 4, so a raw value of 10 gives 3 + 2 = 5.
    return static_cast<int>(min + static_cast<int64_t>(raw % span));
}

namespace {
// 24 random bits over [0, 2^24] inclusive, so both ends can come out.
float Between(std::mt19937_64& engine, float min, float max) {
    uint64_t raw = engine() % ((1ull << 24) + 1);
    double t = static_cast<double>(raw) / static_cast<double>(1ull << 24);
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}
}  // namespace

float Random::Range(float min, float max) {
    ++g_draws;
    return Between(Engine(), min, max);
}

float Random::EffectRange(float min, float max) { return Between(EffectEngine(), min, max); }

}  // namespace draug
