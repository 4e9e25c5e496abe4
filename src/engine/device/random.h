#pragma once
// The game's uniform random numbers. Seeded, the sequence is the same on every run and machine;
// unseeded, it starts from a random seed on first use.
#include <cstdint>

namespace cv {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    // In [0, 1).
    static float Value();
    // In [min, max] (max itself only by float rounding); min when max <= min.
    static float Range(float min, float max);
    // In [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // The next raw 64 bits.
    static std::uint64_t Next();
};

}  // namespace cv
