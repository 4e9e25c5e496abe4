#pragma once
// The shortest decimal digits that read back as a given binary floating-point value.
#include "common/compat/float_parts.h"

namespace cv::compat::detail {

// value = 0.d1d2...dn * 10^pointPosition, digits without trailing zeros.
struct ShortestDigits {
    char digits[20];
    int count = 0;
    int pointPosition = 0;
};

// For a finite value other than zero: the fewest digits inside the interval of reals that round
// to it (ends included when the mantissa is even, as round-half-even reading allows), and of
// those the nearest to the exact value, a tie going to the even digit.
ShortestDigits Shortest(const FloatParts& parts);

}  // namespace cv::compat::detail
