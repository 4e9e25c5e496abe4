// The game's own floating-point conversions against the standard library's, where it has them:
// the same characters and the same parse results over hard cases and random bit patterns.
#include <charconv>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/compat/charconv.h"

namespace cv {
namespace {

// Any bit pattern may come out, so random input also yields infinities, NaNs and denormals. A
// float takes the low 32 bits of the word; copying keeps the pattern as it is, where a numeric
// cast would convert the number.
template <typename T>
T FromBits(std::uint64_t bits) {
    T value;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&value, &bits, sizeof value);
    } else {
        const auto narrow = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &narrow, sizeof value);
    }
    return value;
}

// Both writers give the same result and, when they succeed, the same text.
template <typename... Args>
void ExpectSameText(Args... args) {
    // Large enough for the longest text asked for here: a sign, 309 whole digits, a point and 89
    // decimals make 400 characters. The buffers are static and reused, and to_chars writes no
    // terminator, so only the returned pointer tells where the text ends.
    static char expected[1500];
    static char actual[1500];
    const auto want = std::to_chars(expected, expected + sizeof expected, args...);
    const auto got = compat::fallback::to_chars(actual, actual + sizeof actual, args...);
    ASSERT_EQ(want.ec, got.ec);
    // After a shared failure there is no text to compare; equal error codes are all that is asked.
    if (want.ec != std::errc()) return;
    ASSERT_EQ(std::string_view(expected, static_cast<std::size_t>(want.ptr - expected)),
              std::string_view(actual, static_cast<std::size_t>(got.ptr - actual)));
}

template <typename T>
void ExpectSameParse(const std::string& text) {
    // Both results start from the same number. If a parse fails and leaves its output alone, the
    // two still match, while a write by only one side is caught below.
    T expected = 42;
    T actual = 42;
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto got = compat::fallback::from_chars(text.data(), text.data() + text.size(), actual);
    ASSERT_EQ(want.ec, got.ec) << text;
    ASSERT_EQ(want.ptr, got.ptr) << text;
    // NaNs need only agree in being NaN and in sign, as their other bits may differ. Everything
    // else is compared byte by byte, which also tells -0.0 from 0.0.
    if (std::isnan(expected)) {
        ASSERT_TRUE(std::isnan(actual)) << text;
        ASSERT_EQ(std::signbit(expected), std::signbit(actual)) << text;
    } else {
        ASSERT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0) << text << " read as " << actual;
    }
}

// Writes the input for the parse checks with the standard library, so a mistake in the fallback's
// writer cannot hide one in its reader. A negative precision asks for the shortest text; otherwise
// that many digits follow the point in scientific notation.
template <typename T>
std::string LibraryText(T value, int precision = -1) {
    char buffer[1500];
    const auto result = precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                      : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific, precision);
    return std::string(buffer, result.ptr);
}

// Values at the edges: powers of two and ten, their neighbours, the ends of the ranges.
template <typename T>
std::vector<T> EdgeValues() {
    std::vector<T> values = {T(0), T(1), T(0.1), T(1) / 3, std::numeric_limits<T>::max(),
                             std::numeric_limits<T>::min(), std::numeric_limits<T>::denorm_min(),
                             std::numeric_limits<T>::lowest(), std::numeric_limits<T>::infinity(),
                             std::numeric_limits<T>::quiet_NaN()};
    // For double this is -1021 - 53 = -1074, the exponent of the smallest denormal, and for float
    // -125 - 24 = -149. The loop therefore passes through all the denormal powers of two; its last
    // step, max_exponent, overflows to infinity.
    const int lowest = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
    for (int e = lowest; e <= std::numeric_limits<T>::max_exponent; ++e) values.push_back(std::ldexp(T(1), e));
    // Starting 8 below the smallest normal power of ten takes in denormals too: 1e-315 for double
    // and 1e-45 for float.
    for (int e = std::numeric_limits<T>::min_exponent10 - 8; e <= std::numeric_limits<T>::max_exponent10; ++e)
        values.push_back(static_cast<T>(std::pow(10.0L, e)));
    // The count is taken before the loop, which appends to the same vector; testing against the
    // growing size would never end.
    const std::size_t base = values.size();
    for (std::size_t i = 0; i < base; ++i) {
        values.push_back(std::nextafter(values[i], T(0)));
        values.push_back(std::nextafter(values[i], std::numeric_limits<T>::infinity()));
        values.push_back(-values[i]);
    }
    // Whole numbers around 2^53 (2^24 for float), where exact digits and shortest digits part.
    for (std::uint64_t i = 0; i < 64; ++i) {
        values.push_back(static_cast<T>((std::uint64_t{1} << (std::numeric_limits<T>::digits)) + i));
        // 12345678901234567 lies between 2^53 and 2^54, where doubles are two apart, so an odd sum
        // such as the first one has to be rounded by the cast.
        values.push_back(static_cast<T>(i * 1000003 + 12345678901234567ULL));
    }
    return values;
}

TEST(CharconvLibraryTest, EdgeValuesWriteAndReadTheSame) {
    for (double value : EdgeValues<double>()) {
        // An ASSERT inside the helper only leaves the helper. This wrapper ends the test as well,
        // so one bad value does not go on to repeat itself for thousands of others.
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value)) << value;
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::scientific)) << value;
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::fixed)) << value;
        for (int precision : {0, 1, 2, 6, 17, 25, 40, 85})
            ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::fixed, precision)) << value;
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(LibraryText(value)));
        // Text written for a double is also read as a float. It may carry more digits than a float
        // can keep or lie beyond its range, and both readers must then round or refuse alike.
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(LibraryText(value)));
    }
    for (float value : EdgeValues<float>()) {
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value)) << value;
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::scientific)) << value;
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::fixed)) << value;
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(LibraryText(value)));
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(LibraryText(value)));
    }
}

TEST(CharconvLibraryTest, RandomDoublesWriteTheSameShortestText) {
    std::mt19937_64 random(1);
    for (int i = 0; i < 150000; ++i) {
        const double value = FromBits<double>(random());
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value));
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::scientific));
    }
}

TEST(CharconvLibraryTest, RandomFloatsWriteTheSameShortestText) {
    std::mt19937_64 random(2);
    for (int i = 0; i < 150000; ++i) {
        const float value = FromBits<float>(random());
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value));
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(value, std::chars_format::scientific));
    }
}

TEST(CharconvLibraryTest, RandomValuesWriteTheSameFixedText) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 20000; ++i) {
        // Any bits (mostly huge or tiny), and amounts of the sizes a game shows.
        const double anything = FromBits<double>(random());
        // The shift leaves 53 bits, which a double holds exactly, and the exponent runs from -90
        // to 29, so amounts stay below 2^82.
        const double amount = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 90);
        const int precision = static_cast<int>(random() % 90);
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(anything, std::chars_format::fixed));
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(FromBits<float>(random()), std::chars_format::fixed));
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(anything, std::chars_format::fixed, precision));
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(amount, std::chars_format::fixed, precision));
        ASSERT_NO_FATAL_FAILURE(ExpectSameText(amount));
    }
}

TEST(CharconvLibraryTest, RandomTextsReadTheSame) {
    std::mt19937_64 random(4);
    for (int i = 0; i < 40000; ++i) {
        const double value = FromBits<double>(random());
        const float narrow = FromBits<float>(random());
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(LibraryText(value)));
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(LibraryText(narrow)));
        // More digits than the shortest: the rounding between neighbours decides.
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(LibraryText(value, 20)));
        // Thirteen significant digits of a double, more than a float needs, and often outside a
        // float's range.
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(LibraryText(value, 12)));
        // Up to 17 digits before the point and up to 20 after it, with an exponent from -350 to
        // 349, so the texts run past both ends of either type's range.
        const std::string decimal = std::to_string(random() % 100000000000000000ULL) + "." +
                                    std::to_string(random()) + "e" +
                                    std::to_string(static_cast<int>(random() % 700) - 350);
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(decimal));
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(decimal));
    }
}

// The exact midpoint between two neighbouring values, and the values just beside it: the
// hardest inputs for rounding. long double holds a double's midpoint exactly on x86.
TEST(CharconvLibraryTest, MidpointsBetweenNeighboursReadTheSame) {
    // The midpoint of two doubles needs one bit more than a double has: between 1 and 1 + 2^-52 it
    // is 1 + 2^-53. Where long double is no wider than double, the midpoint would round to a
    // neighbour and test nothing.
    if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "long double cannot hold a midpoint";
    std::mt19937_64 random(5);
    constexpr double Huge = std::numeric_limits<double>::infinity();
    char buffer[1300];
    const auto exact = [&](long double value) {
        // 1100 decimals write these values out in full, so the reader gets the midpoint itself and
        // not a text already rounded to one side.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1100);
        return std::string(buffer, r.ptr);
    };
    for (int i = 0; i < 3000; ++i) {
        // The mask clears the sign and the lowest exponent bit. The exponent field is then at most
        // 0x7fe, never the 0x7ff of infinity and NaN.
        const double low = FromBits<double>(random() & 0x7fefffffffffffffULL);
        const long double mid = (static_cast<long double>(low) + std::nextafter(low, Huge)) / 2;
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(exact(mid)));
        // One long double step below the midpoint must round to the lower neighbour, and one step
        // above it to the upper.
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(exact(std::nextafter(mid, 0.0L))));
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<double>(exact(std::nextafter(mid, static_cast<long double>(Huge)))));
        // The same masking for float: the exponent field stays at 0xfe or less. A double is wide
        // enough to hold the midpoint of two floats exactly.
        const float narrow = FromBits<float>(random() & 0x7f7fffffu);
        const double narrowMid = (static_cast<double>(narrow) + std::nextafter(narrow, std::numeric_limits<float>::infinity())) / 2;
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(exact(narrowMid)));
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(exact(std::nextafter(narrowMid, 0.0))));
        ASSERT_NO_FATAL_FAILURE(ExpectSameParse<float>(exact(std::nextafter(narrowMid, Huge))));
    }
}

}  // namespace
}  // namespace cv

#endif
