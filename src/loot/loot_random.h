#pragma once
// The economy's random draws fed from the engine's generator, so a seeded run of the screen
// replays the same rewards.
#include "economy/random_source.h"
#include "engine/device/random.h"

namespace cv {

class EngineRandomSource final : public RandomSource {
  public:
    int RangeInclusive(int minInclusive, int maxInclusive) override {
        if (maxInclusive <= minInclusive) return minInclusive;
        return Random::Range(minInclusive, maxInclusive + 1);
    }
    float Range(float min, float max) override { return Random::Range(min, max); }
    float Value() override { return Random::Value(); }

    // One shared source: it holds no state of its own.
    static EngineRandomSource& Shared() {
        static EngineRandomSource source;
        return source;
    }
};

}  // namespace cv
