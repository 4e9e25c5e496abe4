// The game's own floating-point to_chars (see charconv.h): shortest, fixed and scientific forms
// with the characters std::to_chars writes.
#include <cstring>

#include "common/compat/big_uint.h"
#include "common/compat/charconv.h"
#include "common/compat/float_parts.h"
#include "common/compat/shortest_digits.h"

namespace cv::compat::fallback {
namespace {

using detail::BigUint;
using detail::FloatParts;
using detail::ShortestDigits;

// Writes into [first, last) and remembers whether everything fitted.
class Out {
  public:
    Out(char* first, char* last) : at(first), end(last) {}
    void Put(char c) {
        if (at == end) {
            full = true;
            return;
        }
        *at++ = c;
    }
    void Put(const char* text, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) Put(text[i]);
    }
    void Repeat(char c, long long count) {
        for (long long i = 0; i < count && !full; ++i) Put(c);
    }
    char* Position() const { return at; }
    bool Full() const { return full; }
    std::to_chars_result Result() const {
        if (full) return {end, std::errc::value_too_large};
        return {at, std::errc()};
    }

  private:
    char* at;
    char* end;
    bool full = false;
};

// "inf", "-inf", "nan", "-nan" as the standard library writes them; false for a finite value.
bool PutSpecial(Out& out, const FloatParts& parts) {
    if (parts.finite) return false;
    if (parts.negative) out.Put('-');
    out.Put(parts.nan ? "nan" : "inf", 3);
    return true;
}

// The decimal digits of a big integer, most significant first; returns their count. `text` must
// hold 320 characters (a double's largest whole value has 309 digits).
int IntegerDigits(BigUint value, char* text) {
    char reversed[330];
    int count = 0;
    while (!value.IsZero()) {
        std::uint32_t chunk = value.DivideSmall(1000000000u);
        const bool more = !value.IsZero();
        for (int i = 0; i < 9 && (more || chunk != 0); ++i) {
            reversed[count++] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    if (count == 0) reversed[count++] = '0';
    for (int i = 0; i < count; ++i) text[i] = reversed[count - 1 - i];
    return count;
}

// The exact digits of a whole value.
int WholeDigits(const FloatParts& parts, char* text) {
    BigUint value(parts.mantissa);
    if (parts.exponent >= 0) {
        value.ShiftLeft(parts.exponent);
    } else {
        value.ShiftRight(-parts.exponent);
    }
    return IntegerDigits(value, text);
}

int ExponentLength(int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return magnitude >= 100 ? 3 : 2;
}

void PutScientific(Out& out, const ShortestDigits& d) {
    out.Put(d.digits[0]);
    if (d.count > 1) {
        out.Put('.');
        out.Put(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    const int exponent = d.pointPosition - 1;
    out.Put('e');
    out.Put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) out.Put(static_cast<char>('0' + magnitude / 100));
    out.Put(static_cast<char>('0' + magnitude / 10 % 10));
    out.Put(static_cast<char>('0' + magnitude % 10));
}

// Fixed notation of the shortest digits; a whole value is written exactly (which for a large
// value differs from the shortest digits padded with zeros).
void PutFixed(Out& out, const ShortestDigits& d, const FloatParts& parts) {
    if (d.pointPosition <= 0) {
        out.Put("0.", 2);
        out.Repeat('0', -d.pointPosition);
        out.Put(d.digits, static_cast<std::size_t>(d.count));
    } else if (d.pointPosition < d.count) {
        out.Put(d.digits, static_cast<std::size_t>(d.pointPosition));
        out.Put('.');
        out.Put(d.digits + d.pointPosition, static_cast<std::size_t>(d.count - d.pointPosition));
    } else {
        char whole[330];
        out.Put(whole, static_cast<std::size_t>(WholeDigits(parts, whole)));
    }
}

template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value, bool plain, std::chars_format fmt) {
    Out out(first, last);
    const FloatParts parts = detail::Decompose(value);
    if (PutSpecial(out, parts)) return out.Result();
    if (parts.negative) out.Put('-');
    if (parts.mantissa == 0) {
        if (!plain && fmt == std::chars_format::scientific) {
            out.Put("0e+00", 5);
        } else {
            out.Put('0');
        }
        return out.Result();
    }
    const ShortestDigits d = detail::Shortest(parts);
    if (plain) {
        // The shorter of the two notations, fixed on a tie.
        const int scientificLength = d.count + (d.count > 1 ? 1 : 0) + 2 + ExponentLength(d.pointPosition - 1);
        int fixedLength;
        if (d.pointPosition <= 0) {
            fixedLength = 2 - d.pointPosition + d.count;
        } else if (d.pointPosition < d.count) {
            fixedLength = d.count + 1;
        } else if (d.pointPosition > scientificLength + 1) {
            fixedLength = d.pointPosition - 1;  // a whole value has at least this many digits
        } else {
            char whole[330];
            fixedLength = WholeDigits(parts, whole);
        }
        fmt = fixedLength <= scientificLength ? std::chars_format::fixed : std::chars_format::scientific;
    }
    if (fmt == std::chars_format::scientific) {
        PutScientific(out, d);
    } else {
        PutFixed(out, d, parts);
    }
    return out.Result();
}

// Adds one unit in the last place of the decimal text [begin, end) (digits and at most one '.');
// false when the carry runs out of the front (all nines).
bool RoundUp(char* begin, char* end) {
    for (char* p = end; p != begin;) {
        --p;
        if (*p == '.') continue;
        if (*p != '9') {
            ++*p;
            return true;
        }
        *p = '0';
    }
    return false;
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) {
    return Shortest(first, last, value, true, std::chars_format::general);
}

std::to_chars_result to_chars(char* first, char* last, float value) {
    return Shortest(first, last, value, true, std::chars_format::general);
}

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt) {
    if (!detail::Supported(fmt)) return {last, std::errc::invalid_argument};
    return Shortest(first, last, value, false, fmt);
}

std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format fmt) {
    if (!detail::Supported(fmt)) return {last, std::errc::invalid_argument};
    return Shortest(first, last, value, false, fmt);
}

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    if (fmt != std::chars_format::fixed) return {last, std::errc::invalid_argument};
    if (precision < 0) precision = 6;
    Out out(first, last);
    const FloatParts parts = detail::Decompose(value);
    if (PutSpecial(out, parts)) return out.Result();
    if (parts.negative) out.Put('-');
    char* const digitsBegin = out.Position();

    // value = whole + fraction / 2^fractionBits, written digit by digit from the exact binary value.
    BigUint whole(parts.mantissa);
    BigUint fraction;
    int fractionBits = 0;
    if (parts.exponent >= 0) {
        whole.ShiftLeft(parts.exponent);
    } else {
        fractionBits = -parts.exponent;
        fraction = whole;
        whole.ShiftRight(fractionBits);
        fraction.TakeBitsFrom(fractionBits);
    }
    char wholeText[330];
    out.Put(wholeText, static_cast<std::size_t>(IntegerDigits(whole, wholeText)));
    char lastDigit = out.Full() ? '0' : out.Position()[-1];
    if (precision > 0) out.Put('.');
    for (int i = 0; i < precision && !out.Full(); ++i) {
        if (fraction.IsZero()) {
            out.Repeat('0', precision - i);
            lastDigit = '0';
            break;
        }
        fraction.MultiplySmall(10);
        lastDigit = static_cast<char>('0' + fraction.TakeBitsFrom(fractionBits));
        out.Put(lastDigit);
    }
    if (out.Full()) return out.Result();

    // Round half to even on what is left.
    bool up = false;
    if (!fraction.IsZero()) {
        BigUint half(1);
        half.ShiftLeft(fractionBits - 1);
        const int comparison = fraction.Compare(half);
        up = comparison > 0 || (comparison == 0 && (lastDigit - '0') % 2 != 0);
    }
    if (up && !RoundUp(digitsBegin, out.Position())) {
        // 9.99 became 10.00: one more digit in front.
        out.Put('0');
        if (out.Full()) return out.Result();
        char* end = out.Position();
        std::memmove(digitsBegin + 1, digitsBegin, static_cast<std::size_t>(end - 1 - digitsBegin));
        *digitsBegin = '1';
    }
    return out.Result();
}

}  // namespace cv::compat::fallback
