#pragma once
// A float or double taken apart into its integer mantissa and binary exponent.
#include <cstdint>
#include <limits>

#include "common/compat/bit.h"

namespace cv::compat::detail {

template <typename T>
struct FloatFormat;

template <>
struct FloatFormat<double> {
    using Bits = std::uint64_t;
    static constexpr int StoredMantissaBits = 52;
    static constexpr int ExponentBias = 1023;
    static constexpr int MaxExponentField = 2047;
};

template <>
struct FloatFormat<float> {
    using Bits = std::uint32_t;
    static constexpr int StoredMantissaBits = 23;
    static constexpr int ExponentBias = 127;
    static constexpr int MaxExponentField = 255;
};

// A finite value is (negative ? -1 : 1) * mantissa * 2^exponent.
struct FloatParts {
    std::uint64_t mantissa = 0;  // with the hidden bit of a normal number
    int exponent = 0;
    bool negative = false;
    bool finite = true;
    bool nan = false;
    // A power of two above the smallest normal: the next value down is half as far as the
    // next value up, so the rounding interval below is half as wide.
    bool lowerGapSmaller = false;
};

template <typename T>
FloatParts Decompose(T value) {
    using F = FloatFormat<T>;
    const auto bits = compat::bit_cast<typename F::Bits>(value);
    constexpr int exponentShift = F::StoredMantissaBits;
    constexpr typename F::Bits mantissaMask = (typename F::Bits{1} << F::StoredMantissaBits) - 1;
    const int field = static_cast<int>((bits >> exponentShift) & F::MaxExponentField);
    const std::uint64_t stored = bits & mantissaMask;

    FloatParts parts;
    parts.negative = (bits >> (sizeof(bits) * 8 - 1)) != 0;
    if (field == F::MaxExponentField) {
        parts.finite = false;
        parts.nan = stored != 0;
        return parts;
    }
    constexpr int lowestExponent = 1 - F::ExponentBias - F::StoredMantissaBits;
    if (field == 0) {
        parts.mantissa = stored;
        parts.exponent = lowestExponent;
    } else {
        parts.mantissa = stored | (std::uint64_t{1} << F::StoredMantissaBits);
        parts.exponent = field + lowestExponent - 1;
        parts.lowerGapSmaller = stored == 0 && field > 1;
    }
    return parts;
}

}  // namespace cv::compat::detail
