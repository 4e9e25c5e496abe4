/*
 * Checks that a value's bits survive a change of type, both through the cast the program uses and
 * through its copying fallback, including the patterns that ordinary comparison cannot tell apart.
 */
#include "common/compat/bit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace cv {
namespace {

// Usable in constant expressions wherever the compiler can (both desktop compilers and clang 14).
static_assert(compat::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u);
// Exponent field 1024 less the bias 1023 gives 2^1, with an empty fraction: 2.0.
static_assert(compat::bit_cast<double>(std::uint64_t{0x4000000000000000}) == 2.0);

TEST(BitCastTest, TheCopyingFallbackKeepsEveryBit) {
    const struct {
        std::uint64_t bits;
        const char* what;
    } doubles[] = {
        {0x0000000000000000, "zero"},
        {0x8000000000000000, "negative zero"},
        {0x0000000000000001, "smallest denormal"},
        {0x7ff0000000000000, "infinity"},
        {0x7ff8000000000001, "quiet NaN with a payload"},
        {0x7ff0000000000001, "signalling NaN"},
        {0x3fb999999999999a, "0.1"},
    };
    for (const auto& c : doubles) {
        const double value = compat::fallback::bit_cast<double>(c.bits);
        // Compared as integers, because a NaN never equals itself and -0.0 equals 0.0, so
        // comparing doubles would prove nothing for those rows.
        EXPECT_EQ(compat::fallback::bit_cast<std::uint64_t>(value), c.bits) << c.what;
        EXPECT_EQ(compat::bit_cast<std::uint64_t>(value), c.bits) << c.what;
    }
    EXPECT_EQ(compat::fallback::bit_cast<float>(0x3f800000u), 1.0f);
    EXPECT_EQ(compat::fallback::bit_cast<std::uint32_t>(-0.0f), 0x80000000u);
    EXPECT_EQ(compat::fallback::bit_cast<std::int32_t>(0xffffffffu), -1);
}

}  // namespace
}  // namespace cv
