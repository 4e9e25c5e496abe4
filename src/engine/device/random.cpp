#include "engine/device/random.h"

#include <cmath>
#include <random>

namespace cv {

namespace {

// mt19937_64's output sequence is fixed by the C++ standard, unlike the library distributions,
// so the mappings below are our own.
struct Generator {
    std::mt19937_64 engine;
    bool seeded = false;
};

Generator& State() {
    static Generator g;
    if (!g.seeded) {
        std::random_device device;
        g.engine.seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
        g.seeded = true;
    }
    return g;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator& g = State();
    g.engine.seed(seed);
}

std::uint64_t Random::Next() {
    return State().engine();
}

float Random::Value() {
    // The top 24 bits: every float step of [0, 1) equally likely, never 1.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const float v = min + (max - min) * Value();
    return v > max ? max : v;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

}  // namespace cv
