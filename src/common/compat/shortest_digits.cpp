#include "common/compat/shortest_digits.h"

#include <cmath>

#include "common/compat/big_uint.h"

namespace cv::compat::detail {

// Steele & White's free-format digit generation with exact integers, as Burger & Dybvig state
// it: v = r / s, the interval around it (r - mMinus) / s .. (r + mPlus) / s.
ShortestDigits Shortest(const FloatParts& parts) {
    BigUint r(parts.mantissa);
    BigUint s;
    BigUint mPlus;
    BigUint mMinus(1);
    const bool unequal = parts.lowerGapSmaller;
    if (parts.exponent >= 0) {
        r.ShiftLeft(parts.exponent + (unequal ? 2 : 1));
        s.Set(unequal ? 4 : 2);
        mPlus.Set(1);
        mPlus.ShiftLeft(parts.exponent + (unequal ? 1 : 0));
        mMinus.ShiftLeft(parts.exponent);
    } else {
        r.ShiftLeft(unequal ? 2 : 1);
        s.Set(1);
        s.ShiftLeft(-parts.exponent + (unequal ? 2 : 1));
        mPlus.Set(unequal ? 2 : 1);
    }
    const bool even = (parts.mantissa & 1) == 0;

    // The first guess at the position of the point is at most one too small; the loops mend it.
    const double approximate = std::ldexp(static_cast<double>(parts.mantissa), parts.exponent);
    int k = static_cast<int>(std::ceil(std::log10(approximate) - 1e-10));
    if (k >= 0) {
        s.MultiplyPow10(k);
    } else {
        r.MultiplyPow10(-k);
        mPlus.MultiplyPow10(-k);
        mMinus.MultiplyPow10(-k);
    }
    const auto reachesOne = [even](int comparison) { return even ? comparison >= 0 : comparison > 0; };
    // k is the least power of ten above the interval's upper end.
    while (reachesOne(r.CompareSum(mPlus, s))) {
        s.MultiplySmall(10);
        ++k;
    }
    for (;;) {
        BigUint high(r);
        high.Add(mPlus);
        high.MultiplySmall(10);
        if (reachesOne(high.Compare(s))) break;
        r.MultiplySmall(10);
        mPlus.MultiplySmall(10);
        mMinus.MultiplySmall(10);
        --k;
    }

    ShortestDigits out;
    out.pointPosition = k;
    for (;;) {
        r.MultiplySmall(10);
        mPlus.MultiplySmall(10);
        mMinus.MultiplySmall(10);
        int digit = 0;
        while (r.Compare(s) >= 0) {
            r.Subtract(s);
            ++digit;
        }
        const int low = r.Compare(mMinus);
        const bool roundDownFits = even ? low <= 0 : low < 0;
        const bool roundUpFits = reachesOne(r.CompareSum(mPlus, s));
        if (!roundDownFits && !roundUpFits) {
            out.digits[out.count++] = static_cast<char>('0' + digit);
            continue;
        }
        if (roundDownFits && roundUpFits) {
            BigUint twice(r);
            twice.ShiftLeft(1);
            const int half = twice.Compare(s);
            if (half > 0 || (half == 0 && digit % 2 != 0)) ++digit;
        } else if (roundUpFits) {
            ++digit;
        }
        out.digits[out.count++] = static_cast<char>('0' + digit);
        break;
    }
    return out;
}

}  // namespace cv::compat::detail
