// The game's own floating-point from_chars (see charconv.h): correctly rounded (half to even)
// from the exact decimal value, independent of the C locale.
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/compat/big_uint.h"
#include "common/compat/charconv.h"

namespace cv::compat::fallback {
namespace {

using detail::BigUint;

// More significant digits than the exact midpoint between two doubles has (767); the rest only
// matter as "something non-zero follows", kept as one more digit.
constexpr int MaxDigits = 800;

struct Decimal {
    char digits[MaxDigits + 1];  // significant digits, values 0..9, the first not zero
    int count = 0;
    std::int64_t exponent = 0;  // value = digits * 10^exponent
    bool negative = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with `word` (lower case), in any case.
bool StartsWith(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++p) {
        if (p == last || Lower(*p) != *word) return false;
    }
    return true;
}

// Reads the number's digits and exponent; null when there is no number.
const char* Scan(const char* p, const char* last, Decimal& d) {
    bool sawDigit = false;
    bool dropped = false;  // a non-zero digit beyond MaxDigits
    for (; p != last && IsDigit(*p); ++p) {
        sawDigit = true;
        const char digit = static_cast<char>(*p - '0');
        if (d.count == 0 && digit == 0) continue;
        if (d.count < MaxDigits) {
            d.digits[d.count++] = digit;
        } else {
            ++d.exponent;
            dropped = dropped || digit != 0;
        }
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p); ++p) {
            sawDigit = true;
            const char digit = static_cast<char>(*p - '0');
            if (d.count == 0 && digit == 0) {
                --d.exponent;
            } else if (d.count < MaxDigits) {
                d.digits[d.count++] = digit;
                --d.exponent;
            } else {
                dropped = dropped || digit != 0;
            }
        }
    }
    if (!sawDigit) return nullptr;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negative = false;
        if (q != last && (*q == '+' || *q == '-')) negative = *q++ == '-';
        if (q != last && IsDigit(*q)) {
            // Far beyond any double's range; more digits change nothing.
            constexpr std::int64_t Cap = 1'000'000;
            std::int64_t explicitExponent = 0;
            for (; q != last && IsDigit(*q); ++q) {
                if (explicitExponent < Cap) explicitExponent = explicitExponent * 10 + (*q - '0');
            }
            d.exponent += negative ? -explicitExponent : explicitExponent;
            p = q;
        }
    }
    if (dropped) {
        d.digits[d.count++] = 1;
        --d.exponent;
    }
    return p;
}

template <typename T>
struct Limits;
template <>
struct Limits<double> {
    static constexpr int MantissaBits = 53;
    static constexpr int LowestExponent = -1074;  // of the last mantissa bit of the smallest value
    static constexpr int Overflow = 1024;         // 2^Overflow is out of range
    static constexpr int MaxDecimalMagnitude = 309;   // every value below 10^309
    static constexpr int MinDecimalMagnitude = -324;  // 10^-324 rounds to zero
    static constexpr int FastDigits = 15;
    static constexpr int FastPower = 22;
};
template <>
struct Limits<float> {
    static constexpr int MantissaBits = 24;
    static constexpr int LowestExponent = -149;
    static constexpr int Overflow = 128;
    static constexpr int MaxDecimalMagnitude = 39;
    static constexpr int MinDecimalMagnitude = -46;
    static constexpr int FastDigits = 7;
    static constexpr int FastPower = 10;
};

template <typename T>
T PowerOfTen(int n) {
    T value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

// The nearest T to d (not zero), or nothing when that is zero or out of range.
template <typename T>
bool Nearest(const Decimal& d, T& result) {
    using L = Limits<T>;
    const std::int64_t magnitude = d.count + d.exponent;  // 10^(magnitude-1) <= value < 10^magnitude
    if (magnitude > L::MaxDecimalMagnitude || magnitude <= L::MinDecimalMagnitude) return false;

    // Both operands exact, so one rounding: the correctly rounded result.
    if (d.count <= L::FastDigits && d.exponent >= -L::FastPower && d.exponent <= L::FastPower) {
        std::uint64_t whole = 0;
        for (int i = 0; i < d.count; ++i) whole = whole * 10 + static_cast<std::uint64_t>(d.digits[i]);
        const T digits = static_cast<T>(whole);
        const int power = static_cast<int>(d.exponent < 0 ? -d.exponent : d.exponent);
        result = d.exponent < 0 ? digits / PowerOfTen<T>(power) : digits * PowerOfTen<T>(power);
        return true;
    }

    BigUint numerator;
    for (int i = 0; i < d.count; i += 9) {
        std::uint32_t chunk = 0;
        int width = 0;
        for (; width < 9 && i + width < d.count; ++width) chunk = chunk * 10 + static_cast<std::uint32_t>(d.digits[i + width]);
        numerator.MultiplyPow10(width);
        BigUint add(chunk);
        numerator.Add(add);
    }
    BigUint denominator(1);
    if (d.exponent >= 0) {
        numerator.MultiplyPow10(static_cast<int>(d.exponent));
    } else {
        denominator.MultiplyPow10(static_cast<int>(-d.exponent));
    }

    // quotient = floor(value * 2^shift) with MantissaBits bits (or fewer below the normals).
    int shift = L::MantissaBits - (numerator.BitLength() - denominator.BitLength());
    if (shift > -L::LowestExponent) shift = -L::LowestExponent;
    if (shift >= 0) {
        numerator.ShiftLeft(shift);
    } else {
        denominator.ShiftLeft(-shift);
    }
    // Long division; the quotient has at most MantissaBits + 1 bits.
    std::uint64_t quotient = 0;
    BigUint step(denominator);
    step.ShiftLeft(L::MantissaBits);
    for (int bit = L::MantissaBits; bit >= 0; --bit) {
        if (numerator.Compare(step) >= 0) {
            numerator.Subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
        step.ShiftRight(1);
    }
    // numerator is now the remainder.
    bool roundBit;
    bool sticky;
    if (quotient >> L::MantissaBits != 0) {
        roundBit = (quotient & 1) != 0;
        sticky = !numerator.IsZero();
        quotient >>= 1;
        --shift;
    } else {
        numerator.ShiftLeft(1);
        const int comparison = numerator.Compare(denominator);
        roundBit = comparison >= 0;
        sticky = comparison > 0;
    }
    if (roundBit && (sticky || (quotient & 1) != 0)) {
        ++quotient;
        if (quotient >> L::MantissaBits != 0) {
            quotient >>= 1;
            --shift;
        }
    }
    if (quotient == 0) return false;
    int bits = 0;
    for (std::uint64_t q = quotient; q != 0; q >>= 1) ++bits;
    if (bits - shift > L::Overflow) return false;
    result = std::ldexp(static_cast<T>(quotient), -shift);
    return true;
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    Decimal d;
    const char* p = first;
    if (p != last && *p == '-') {
        d.negative = true;
        ++p;
    }
    if (StartsWith(p, last, "inf")) {
        p += 3;
        if (StartsWith(p, last, "inity")) p += 5;
        value = d.negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWith(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        const T nan = std::numeric_limits<T>::quiet_NaN();
        value = d.negative ? -nan : nan;
        return {p, std::errc()};
    }
    const char* end = Scan(p, last, d);
    if (end == nullptr) return {first, std::errc::invalid_argument};
    if (d.count == 0) {
        value = d.negative ? -T(0) : T(0);
        return {end, std::errc()};
    }
    T magnitude;
    if (!Nearest(d, magnitude)) return {end, std::errc::result_out_of_range};
    value = d.negative ? -magnitude : magnitude;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

}  // namespace cv::compat::fallback
