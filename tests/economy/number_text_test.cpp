/*
 * Pins down how text becomes a float and how a float becomes a whole-number string.
 * ParseInvariantNumber returns an optional: the accepted styles, the named values and overflow
 * yield a number, while malformed text yields nullopt. FormatFixed0 goes the other way and rounds
 * to no decimals. Tables of cases drive both, and a separate test takes the inputs that need more
 * than a C string and a float comparison, such as NaN, negative zero and embedded NUL characters.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "economy/number_text.h"

namespace cv {
namespace {

struct NumberCase {
    const char* text;
    float expected;
};

class ReadsNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadsNumber, InEveryInvariantStyle) {
    const auto value = ParseInvariantNumber(GetParam().text);
    // A failed parse stops the case here, because dereferencing an empty optional is undefined.
    ASSERT_TRUE(value.has_value()) << GetParam().text;
    EXPECT_FLOAT_EQ(*value, GetParam().expected) << GetParam().text;
}

// Signs may lead or trail, and brackets negate: (4) is -4. Commas after a digit are dropped
// without checking for groups of three, so 1,2,3 reads as 123. The bytes C2 A4 are the UTF-8
// currency sign; its literal is split before a 5 because the hex escape would otherwise take that
// digit in. 16777217 is one more than 2 to the power 24, which a float cannot hold, so it becomes
// 16777216.
INSTANTIATE_TEST_SUITE_P(
    Styles, ReadsNumber,
    ::testing::Values(NumberCase{"12.5", 12.5f}, NumberCase{"  7  ", 7.0f}, NumberCase{"+3", 3.0f},
                      NumberCase{"-3", -3.0f}, NumberCase{"3-", -3.0f}, NumberCase{"3+", 3.0f},
                      NumberCase{"(4)", -4.0f}, NumberCase{"(4.5) ", -4.5f}, NumberCase{"1,234.5", 1234.5f},
                      NumberCase{"1,2,3", 123.0f}, NumberCase{"1,", 1.0f}, NumberCase{"1e3", 1000.0f},
                      NumberCase{"1.5E-2", 0.015f}, NumberCase{"2e+2", 200.0f}, NumberCase{"\xC2\xA4" "5", 5.0f},
                      NumberCase{"5\xC2\xA4", 5.0f}, NumberCase{"-\xC2\xA4 5", -5.0f},
                      NumberCase{"\xC2\xA4 -5", -5.0f}, NumberCase{".5", 0.5f}, NumberCase{"5.", 5.0f},
                      NumberCase{"0001", 1.0f}, NumberCase{"0.000", 0.0f}, NumberCase{"0.1", 0.1f},
                      NumberCase{"1e-50", 0.0f}, NumberCase{"3.4028235e38", FLT_MAX},
                      NumberCase{"16777217", 16777216.0f}));

class RejectsText : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectsText, ThatIsNoNumber) { EXPECT_FALSE(ParseInvariantNumber(GetParam()).has_value()) << GetParam(); }

// Near misses of the accepted styles. Brackets already carry a sign, so (-5) fails, as do two
// signs or two currency signs. An exponent needs digits, a comma needs a digit before it, and a
// lone C2 is half a currency sign.
INSTANTIATE_TEST_SUITE_P(Malformed, RejectsText,
                         ::testing::Values("", " ", "lots", "- 5", "( 5)", "(5", "5)", "--5", "1e", "1e+", ".",
                                           ",5", "1.2.3", "\xC2\xA4" "5\xC2\xA4", "(-5)", "-(5)", "0x10", "5 5",
                                           "1 000", "+-1", "5--", "1e5e5", "\xC2" "5"));

TEST(ReadsNumber, NamedValuesAndOverflow) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ParseInvariantNumber("Infinity"), inf);
    EXPECT_EQ(ParseInvariantNumber(" -infinity "), -inf);
    // Too large a magnitude gives a signed infinity, not a failure: 3.5e38 lies just above
    // FLT_MAX. The long exponent two lines down does not fit a 32-bit integer and must still come
    // out as infinity.
    EXPECT_EQ(ParseInvariantNumber("3.5e38"), inf);
    EXPECT_EQ(ParseInvariantNumber("-1e400"), -inf);
    EXPECT_EQ(ParseInvariantNumber("1e99999999999999"), inf);
    const auto nan = ParseInvariantNumber("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    // Long runs of digits are read whole: leading zeros, and digits balanced by the exponent.
    EXPECT_EQ(ParseInvariantNumber(std::string(60, '0') + "25"), 25.0f);
    // The digits alone stand for 1e50, beyond a float, so the exponent has to be applied before
    // the range is judged: 1e50 * 1e-50 = 1.
    EXPECT_EQ(ParseInvariantNumber("1" + std::string(50, '0') + "e-50"), 1.0f);
    // -0 compares equal to 0, so the sign bit is what shows that the minus survived.
    EXPECT_TRUE(std::signbit(*ParseInvariantNumber("-0")));
    // Trailing NUL characters are tolerated, anything else after the number is not.
    EXPECT_EQ(ParseInvariantNumber(std::string_view("7\0\0", 3)), 7.0f);
    // The length is passed explicitly, since a view built from a plain C string would end at the
    // first NUL.
    EXPECT_FALSE(ParseInvariantNumber(std::string_view("7\0x", 3)).has_value());
}

struct FormatCase {
    float value;
    const char* expected;
};

class WritesFixed0 : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WritesFixed0, RoundingHalvesAwayFromZero) { EXPECT_EQ(FormatFixed0(GetParam().value), GetParam().expected); }

// Halves move away from zero, so 2.5 gives 3 where rounding to even would give 2. A negative that
// rounds to zero loses its sign, as -0.4 does. Large values are written with all their digits and
// no exponent.
INSTANTIATE_TEST_SUITE_P(
    Values, WritesFixed0,
    ::testing::Values(FormatCase{2.5f, "3"}, FormatCase{-2.5f, "-3"}, FormatCase{0.5f, "1"}, FormatCase{-0.5f, "-1"},
                      FormatCase{1.5f, "2"}, FormatCase{0.49f, "0"}, FormatCase{-0.4f, "0"}, FormatCase{-0.0f, "0"},
                      FormatCase{12.0f, "12"}, FormatCase{2.4999f, "2"}, FormatCase{1e10f, "10000000000"},
                      FormatCase{16777216.0f, "16777216"}, FormatCase{FLT_MAX, "340282346638528859811704183484516925440"},
                      FormatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                      FormatCase{-std::numeric_limits<float>::infinity(), "-Infinity"},
                      FormatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"}));

}  // namespace
}  // namespace cv
