#pragma once
// Uniform random numbers for the economy's draws (mine cells, loot rewards). The screens pass a
// source backed by the engine's generator; tests and tools pass a seeded or scripted one, so a
// draw can be replayed exactly.
#include <cstdint>
#include <random>

namespace cv {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // An integer in [minInclusive, maxInclusive]; minInclusive when the range is empty.
    virtual int RangeInclusive(int minInclusive, int maxInclusive) = 0;
    // A float in [min, max]; min when max <= min.
    virtual float Range(float min, float max) = 0;
    // A float in [0, 1).
    virtual float Value() = 0;
};

// A deterministic source for tools and tests.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : engine(seed) {}

    int RangeInclusive(int minInclusive, int maxInclusive) override {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(engine);
    }
    float Range(float min, float max) override {
        if (max <= min) return min;
        return min + (max - min) * Value();
    }
    float Value() override {
        // 24 random bits give every float in [0, 1) on an even grid, never 1 itself.
        return static_cast<float>(engine() >> 40) / 16777216.0f;
    }

  private:
    std::mt19937_64 engine;
};

}  // namespace cv
