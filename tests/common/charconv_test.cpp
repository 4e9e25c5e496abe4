// The floating-point conversions the game uses, on this platform's library and on the game's own
// fallback: both must write the characters std::to_chars writes and read what std::from_chars
// reads. (charconv_library_test.cpp holds the random comparison where the library has them.)
#include "common/compat/charconv.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace cv {
namespace {

// Wraps the conversions the program calls in a type, since a set of overloaded functions cannot be
// passed as a template argument but a type can. The arguments go through unchanged, so their types
// still choose the float or double overload.
struct Active {
    template <typename... Args>
    static std::to_chars_result ToChars(Args... args) {
        return compat::to_chars(args...);
    }
    template <typename T>
    static std::from_chars_result FromChars(const char* first, const char* last, T& value) {
        return compat::from_chars(first, last, value);
    }
};

// Has the same two static functions as Active, so either type can stand for Impl. It names the
// fallback directly, which keeps that code tested whatever compat::to_chars uses on this platform.
struct Fallback {
    template <typename... Args>
    static std::to_chars_result ToChars(Args... args) {
        return compat::fallback::to_chars(args...);
    }
    template <typename T>
    static std::from_chars_result FromChars(const char* first, const char* last, T& value) {
        return compat::fallback::from_chars(first, last, value);
    }
};

// A failed conversion becomes a text beginning with "error", so it shows up as an ordinary
// mismatch in the caller's comparison. The 400 characters leave room for the longest expected text
// in the tables, the 326 characters of the smallest doubles in fixed notation.
template <typename Impl, typename... Args>
std::string Text(Args... args) {
    char buffer[400];
    const std::to_chars_result result = Impl::ToChars(buffer, buffer + sizeof buffer, args...);
    if (result.ec != std::errc()) return "error " + std::make_error_code(result.ec).message();
    return std::string(buffer, result.ptr);
}

// Spells out long runs of zeros in the expected texts. For 5e-324 the 5 is the 324th decimal, so
// 323 zeros stand before it.
std::string Zeros(int count) {
    return std::string(static_cast<std::size_t>(count), '0');
}

// One value with its expected text for a call without a notation, with scientific and with fixed.
template <typename T>
struct ShortestCase {
    T value;
    std::string plain;
    std::string scientific;
    std::string fixed;
};

// The plain text is the shorter of the other two: 123456 takes 6 characters against the 11 of
// 1.23456e+05, while 1e15 takes 16 in fixed and 5 in scientific. 0.001 and 1e-03 both take 5, so
// fixed is used.
const ShortestCase<double> DoubleCases[] = {
    {0.0, "0", "0e+00", "0"},
    {-0.0, "-0", "-0e+00", "-0"},
    {1e21, "1e+21", "1e+21", "1000000000000000000000"},
    {1e22, "1e+22", "1e+22", "10000000000000000000000"},
    // Fixed notation writes a whole value exactly, not as its shortest digits and zeros.
    {1e23, "1e+23", "1e+23", "99999999999999991611392"},
    {123456789012345680000.0, "123456789012345683968", "1.2345678901234568e+20", "123456789012345683968"},
    {1e-7, "1e-07", "1e-07", "0.0000001"},
    {0.1, "0.1", "1e-01", "0.1"},
    {1.0 / 3, "0.3333333333333333", "3.333333333333333e-01", "0.3333333333333333"},
    {DBL_MAX, "1.7976931348623157e+308", "1.7976931348623157e+308",
     "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458"
     "953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304"
     "583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368"},
    {DBL_MIN, "2.2250738585072014e-308", "2.2250738585072014e-308", "0." + Zeros(307) + "22250738585072014"},
    {5e-324, "5e-324", "5e-324", "0." + Zeros(323) + "5"},
    {9007199254740992.0, "9007199254740992", "9.007199254740992e+15", "9007199254740992"},
    {9007199254740994.0, "9007199254740994", "9.007199254740994e+15", "9007199254740994"},
    {1234.5678, "1234.5678", "1.2345678e+03", "1234.5678"},
    // Exactly halfway between two shortest candidates: the even digit.
    {2.98023223876953125e-08, "2.9802322387695312e-08", "2.9802322387695312e-08", "0.000000029802322387695312"},
    {562949953421312.25, "562949953421312.2", "5.629499534213122e+14", "562949953421312.2"},
    // The shorter notation wins, fixed on a tie.
    {0.001, "0.001", "1e-03", "0.001"},
    {0.0001, "1e-04", "1e-04", "0.0001"},
    {1e15, "1e+15", "1e+15", "1000000000000000"},
    {123456.0, "123456", "1.23456e+05", "123456"},
    {100.0, "100", "1e+02", "100"},
    {-1.5, "-1.5", "-1.5e+00", "-1.5"},
    {2.5e-5, "2.5e-05", "2.5e-05", "0.000025"},
    {-1e-100, "-1e-100", "-1e-100", "-0." + Zeros(99) + "1"},
    {299792458.0, "299792458", "2.99792458e+08", "299792458"},
    {std::numeric_limits<double>::infinity(), "inf", "inf", "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf", "-inf", "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan", "nan", "nan"},
    {-std::numeric_limits<double>::quiet_NaN(), "-nan", "-nan", "-nan"},
};

// Shortest is judged among floats, not doubles: 0.1f is written as 0.1, though the same number as
// a double would need many more digits. For 3.0e12f the float nearest to it is 3000000053248,
// which fixed notation writes in full.
const ShortestCase<float> FloatCases[] = {
    {1.0f / 3, "0.33333334", "3.3333334e-01", "0.33333334"},
    {1e10f, "1e+10", "1e+10", "10000000000"},
    {FLT_MAX, "3.4028235e+38", "3.4028235e+38", "340282346638528859811704183484516925440"},
    {FLT_MIN, "1.1754944e-38", "1.1754944e-38", "0." + Zeros(37) + "11754944"},
    {std::numeric_limits<float>::denorm_min(), "1e-45", "1e-45", "0." + Zeros(44) + "1"},
    {1e-40f, "1e-40", "1e-40", "0." + Zeros(39) + "1"},
    {16777216.0f, "16777216", "1.6777216e+07", "16777216"},
    {0.1f, "0.1", "1e-01", "0.1"},
    {3.0e12f, "3e+12", "3e+12", "3000000053248"},
    {-7.0f, "-7", "-7e+00", "-7"},
    {-0.0f, "-0", "-0e+00", "-0"},
    {std::numeric_limits<float>::infinity(), "inf", "inf", "inf"},
};

// A value with the number of decimals asked for in fixed notation, and the text expected after
// rounding.
struct PrecisionCase {
    double value;
    int precision;
    std::string text;
};

// Rounding looks at the binary value, not at the decimal written in the source: 0.05 is stored
// slightly above 0.05 and so gives 0.1, while 0.125 is an exact half and goes to the even 0.12. A
// carry may lengthen the number, as when 99.5 becomes 100.
const PrecisionCase PrecisionCases[] = {
    // Halves of the exact binary value go to the even digit.
    {0.125, 2, "0.12"},
    {0.375, 2, "0.38"},
    {2.5, 0, "2"},
    {3.5, 0, "4"},
    // 9.995 is 9.99499999999999957... in binary.
    {9.995, 2, "9.99"},
    {0.05, 1, "0.1"},
    {99.5, 0, "100"},
    {-999.9996, 3, "-1000.000"},
    {-0.0, 3, "-0.000"},
    {0.1, 20, "0.10000000000000000555"},
    {1.0 / 3, 30, "0.333333333333333314829616256247"},
    {123456789.987654321, 27, "123456789.987654328346252441406250000"},
    {1e22, 2, "10000000000000000000000.00"},
    {1e300, 0,
     "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443"
     "832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081"
     "119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
    {5e-324, 3, "0.000"},
    {1e-300, 5, "0.00000"},
    {0.5, -3, "0.500000"},  // a negative precision is printf's default
    {-std::numeric_limits<double>::infinity(), 2, "-inf"},
};

// Carries no state; it exists so that each typed test below can run once for every type in
// Implementations.
template <typename Impl>
class CharconvTest : public ::testing::Test {};

using Implementations = ::testing::Types<Active, Fallback>;
// A further implementation joins all the typed tests by being added to the list, provided it has
// the same ToChars and FromChars.
TYPED_TEST_SUITE(CharconvTest, Implementations);

TYPED_TEST(CharconvTest, WritesTheShortestTextInEachNotation) {
    using Impl = TypeParam;
    for (const auto& c : DoubleCases) {
        EXPECT_EQ(Text<Impl>(c.value), c.plain) << c.plain;
        EXPECT_EQ(Text<Impl>(c.value, std::chars_format::scientific), c.scientific) << c.plain;
        EXPECT_EQ(Text<Impl>(c.value, std::chars_format::fixed), c.fixed) << c.plain;
    }
    // These values must reach Text as float. Widened to double on the way, 0.1f would be written
    // with the digits a double needs.
    for (const auto& c : FloatCases) {
        EXPECT_EQ(Text<Impl>(c.value), c.plain) << c.plain;
        EXPECT_EQ(Text<Impl>(c.value, std::chars_format::scientific), c.scientific) << c.plain;
        EXPECT_EQ(Text<Impl>(c.value, std::chars_format::fixed), c.fixed) << c.plain;
    }
}

TYPED_TEST(CharconvTest, WritesFixedDecimalsFromTheExactValue) {
    for (const auto& c : PrecisionCases) {
        EXPECT_EQ(Text<TypeParam>(c.value, std::chars_format::fixed, c.precision), c.text)
            << c.value << " with " << c.precision;
    }
}

TYPED_TEST(CharconvTest, ATooSmallBufferIsReportedAndNothingPastItIsWritten) {
    using Impl = TypeParam;
    char buffer[12];
    // Offers the converter only the first room bytes of a buffer filled with '#'. A failure must
    // return the end of that range as its pointer and leave the bytes after it alone; what happens
    // to the bytes inside the range is not checked.
    const auto check = [&](auto convert, std::size_t room) {
        std::memset(buffer, '#', sizeof buffer);
        const std::to_chars_result result = convert(buffer, buffer + room);
        EXPECT_EQ(result.ec, std::errc::value_too_large) << room;
        EXPECT_EQ(result.ptr, buffer + room) << room;
        for (std::size_t i = room; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << room;
    };
    // "1234.5678" is 9 characters, "-inf" 4, "1.2345678e+03" 13, "0.12" 4 with precision 2.
    for (std::size_t room : {0u, 1u, 8u}) check([](char* f, char* l) { return Impl::ToChars(f, l, 1234.5678); }, room);
    check([](char* f, char* l) { return Impl::ToChars(f, l, -std::numeric_limits<double>::infinity()); }, 3);
    // 13 characters are needed and 11 offered, so the mantissa would fit but the whole exponent
    // would not.
    check([](char* f, char* l) { return Impl::ToChars(f, l, 1234.5678, std::chars_format::scientific); }, 11);
    check([](char* f, char* l) { return Impl::ToChars(f, l, 0.125, std::chars_format::fixed, 2); }, 3);
    // The carry makes the text one character longer than the digits of 9.96 suggest, so the room
    // has to be judged after rounding.
    check([](char* f, char* l) { return Impl::ToChars(f, l, 9.96, std::chars_format::fixed, 1); }, 3);  // "10.0"
    check([](char* f, char* l) { return Impl::ToChars(f, l, 123456.0f); }, 5);

    // Exactly as long as the text: to_chars adds no terminator, so no tenth byte may be required.
    char exact[9];
    const std::to_chars_result fits = Impl::ToChars(exact, exact + sizeof exact, 1234.5678);
    EXPECT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(exact, fits.ptr), "1234.5678");
}

// Only plain, scientific and fixed are supported. The other notations must give an error, for
// double and float alike, and not a text in some other form.
TYPED_TEST(CharconvTest, NotationsOutsideTheGamesFormsAreRefused) {
    using Impl = TypeParam;
    char buffer[64];
    for (const auto fmt : {std::chars_format::general, std::chars_format::hex}) {
        EXPECT_EQ(Impl::ToChars(buffer, buffer + sizeof buffer, 1.5, fmt).ec, std::errc::invalid_argument);
        EXPECT_EQ(Impl::ToChars(buffer, buffer + sizeof buffer, 1.5f, fmt).ec, std::errc::invalid_argument);
    }
    // A precision is accepted together with fixed only; scientific is refused here even though it
    // is accepted without one.
    EXPECT_EQ(Impl::ToChars(buffer, buffer + sizeof buffer, 1.5, std::chars_format::scientific, 3).ec,
              std::errc::invalid_argument);
}

// A text, how much of it must be read, and the outcome. On an error the value is the one the
// variable held before the call, which checks that a failed read writes nothing.
template <typename T>
struct ParseCase {
    const char* text;
    int consumed;  // characters read; 0 with invalid_argument
    std::errc error;
    T value;  // the result, or the untouched sentinel on an error
};

// Placed in the result before each parse. No row that succeeds expects 42, so a result that was
// never written cannot pass for a parsed one.
constexpr double Sentinel = 42.0;
constexpr auto Ok = std::errc();
constexpr auto Invalid = std::errc::invalid_argument;
constexpr auto OutOfRange = std::errc::result_out_of_range;

// The rows near the limits stand on either side of a rounding border. Half the smallest denormal
// is about 2.47032822920623272e-324: a text ending in 28 lies above it and rounds up to 5e-324,
// one ending in 27 would round to zero and counts as out of range. At the top,
// 1.7976931348623158e308 still rounds down to DBL_MAX, and ...159e308 does not.
const ParseCase<double> DoubleParses[] = {
    {"1.5e+3", 6, Ok, 1500.0},
    {"1.5E-3x", 6, Ok, 0.0015},
    {"-0", 2, Ok, -0.0},
    {"00012", 5, Ok, 12.0},
    {"1.", 2, Ok, 1.0},
    {".5", 2, Ok, 0.5},
    {"0.000000000000000000000000000000001e35", 38, Ok, 100.0},
    // An exponent without digits is not part of the number; hex is not read.
    {"1e", 1, Ok, 1.0},
    {"1e+", 1, Ok, 1.0},
    {"0x1p3", 1, Ok, 0.0},
    // No leading '+' or white space, no lone sign or point.
    {"+1", 0, Invalid, Sentinel},
    {" 1", 0, Invalid, Sentinel},
    {".", 0, Invalid, Sentinel},
    {"-", 0, Invalid, Sentinel},
    {"e5", 0, Invalid, Sentinel},
    {"inf", 3, Ok, std::numeric_limits<double>::infinity()},
    {"-InFiNiTy", 9, Ok, -std::numeric_limits<double>::infinity()},
    {"infinit", 3, Ok, std::numeric_limits<double>::infinity()},
    // Exact halves between neighbours go to the even mantissa.
    {"9007199254740993", 16, Ok, 9007199254740992.0},
    {"9007199254740995", 16, Ok, 9007199254740996.0},
    {"9007199254740993.00000000000000000000000001", 43, Ok, 9007199254740994.0},
    {"1.7976931348623158e308", 22, Ok, DBL_MAX},
    {"4e-324", 6, Ok, 5e-324},
    {"2.4703282292062328e-324", 23, Ok, 5e-324},
    {"1e-310", 6, Ok, 1e-310},
    {"0e99999999999999999999", 22, Ok, 0.0},
    // Out of range: read to the end, value untouched.
    {"1.7976931348623159e308", 22, OutOfRange, Sentinel},
    {"1e400", 5, OutOfRange, Sentinel},
    {"-1e400", 6, OutOfRange, Sentinel},
    {"1e-400", 6, OutOfRange, Sentinel},
    {"2e-324", 6, OutOfRange, Sentinel},
    {"2.4703282292062327e-324", 23, OutOfRange, Sentinel},
    {"1e-2147483649", 13, OutOfRange, Sentinel},
    {"1e99999999999999999999", 22, OutOfRange, Sentinel},
};

// The same borders for float: half its smallest denormal is about 7.006e-46, so 7.1e-46 is read as
// that denormal while 7e-46 is out of range.
const ParseCase<float> FloatParses[] = {
    {"0.1", 3, Ok, 0.1f},
    {"3.4028235e38", 12, Ok, FLT_MAX},
    {"1.4e-45", 7, Ok, std::numeric_limits<float>::denorm_min()},
    {"7.1e-46", 7, Ok, std::numeric_limits<float>::denorm_min()},
    // 16777217 lies halfway between two floats; the double nearest to it would round up.
    {"16777217", 8, Ok, 16777216.0f},
    {"16777219", 8, Ok, 16777220.0f},
    {"3.4028236e38", 12, OutOfRange, static_cast<float>(Sentinel)},
    {"1e39", 4, OutOfRange, static_cast<float>(Sentinel)},
    {"7e-46", 5, OutOfRange, static_cast<float>(Sentinel)},
    {"+0.5", 0, Invalid, static_cast<float>(Sentinel)},
};

// T comes from the table row and selects the float or double reader, while the caller names Impl.
template <typename Impl, typename T>
void ExpectParses(const ParseCase<T>& c) {
    T value = static_cast<T>(Sentinel);
    const std::size_t length = std::strlen(c.text);
    const std::from_chars_result result = Impl::FromChars(c.text, c.text + length, value);
    EXPECT_EQ(result.ptr - c.text, c.consumed) << c.text;
    EXPECT_EQ(result.ec, c.error) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    // -0.0 equals 0.0, so the comparison above would accept a lost sign.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
}

TYPED_TEST(CharconvTest, ReadsLikeStrtodInTheCLocale) {
    for (const auto& c : DoubleParses) ExpectParses<TypeParam>(c);
    for (const auto& c : FloatParses) ExpectParses<TypeParam>(c);
}

// Kept apart from ExpectParses because a NaN is not equal to itself and has to be recognised with
// isnan. Characters in brackets are consumed only if they are letters, digits or underscores and
// the bracket is closed; for "nan(" and "nan(a-b)" reading stops after the first three characters
// and still succeeds.
TYPED_TEST(CharconvTest, ReadsNotANumberWithItsSignAndOptionalCharacters) {
    const struct {
        const char* text;
        int consumed;
        bool negative;
    } cases[] = {{"nan", 3, false}, {"-NaN", 4, true}, {"nan(abc_9)", 10, false}, {"nan(", 3, false}, {"nan(a-b)", 3, false}};
    for (const auto& c : cases) {
        double value = Sentinel;
        const auto result = TypeParam::FromChars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(result.ec, std::errc()) << c.text;
        EXPECT_EQ(result.ptr - c.text, c.consumed) << c.text;
        EXPECT_TRUE(std::isnan(value)) << c.text;
        EXPECT_EQ(std::signbit(value), c.negative) << c.text;
    }
}

TYPED_TEST(CharconvTest, ReadsVeryLongNumbersExactly) {
    // Digits far past a double's precision still decide the rounding.
    const std::string half = "9007199254740993" + Zeros(900);
    // half with e-900 is exactly 9007199254740993, midway between two doubles, and goes to the
    // even ...992. This text has one more digit and is used with e-901, so it lies above the
    // midpoint by a 1 in the 901st decimal and must give ...994. A reader that drops late digits
    // would treat both alike.
    const std::string aboveHalf = half + "1";
    // The 1 is the 5001st decimal, so the exponent brings it back to exactly 1. Neither the long
    // run of zeros nor the large exponent may be taken for underflow or overflow on its own.
    const std::string tiny = "0." + Zeros(5000) + "1e5001";
    // 3000 nines with e-2700 fall short of 1e300 by only 1e-2700, so the nearest double is that of
    // 1e300.
    const std::string manyNines = std::string(3000, '9') + "e-2700";
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {half + "e-900", 9007199254740992.0},
        {aboveHalf + "e-901", 9007199254740994.0},
        {tiny, 1.0},
        {manyNines, 1e300},
    };
    for (const auto& c : cases) {
        double value = Sentinel;
        const auto result = TypeParam::FromChars(c.text.data(), c.text.data() + c.text.size(), value);
        // Only the first 30 characters go into the message, as the texts run to thousands.
        EXPECT_EQ(result.ec, std::errc()) << c.text.substr(0, 30);
        EXPECT_EQ(result.ptr, c.text.data() + c.text.size()) << c.text.substr(0, 30);
        EXPECT_EQ(value, c.value) << c.text.substr(0, 30);
    }
}

// Without an oracle, the fallback's shortest text must at least read back as the same bits.
TEST(CharconvFallbackTest, ShortestTextReadsBackAsTheSameValue) {
    std::mt19937_64 random(20240229);
    char buffer[64];
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Bits 17 to 48 of the same random word, so the float is not simply the low half of the
        // double.
        const auto narrow = static_cast<std::uint32_t>(bits >> 17);
        float f;
        std::memcpy(&f, &narrow, sizeof f);
        // Infinities and NaNs are left out: a NaN's text does not carry all its bits, so they
        // could not be expected back.
        if (std::isfinite(d)) {
            const auto written = compat::fallback::to_chars(buffer, buffer + sizeof buffer, d);
            double back = 0;
            compat::fallback::from_chars(buffer, written.ptr, back);
            // Comparing bytes and not values also catches a zero that comes back with the wrong
            // sign.
            ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << std::string(buffer, written.ptr);
        }
        if (std::isfinite(f)) {
            // The floats go through scientific notation and the doubles through the plain form, so
            // the round trip covers both ways of writing.
            const auto written = compat::fallback::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
            float back = 0;
            compat::fallback::from_chars(buffer, written.ptr, back);
            ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << std::string(buffer, written.ptr);
        }
    }
}

}  // namespace
}  // namespace cv
