/*
 * Checks that Color::FromHex reads a "#" followed by 3, 4, 6 or 8 hex digits and refuses other
 * texts, null included. Each case goes through one test, which starts from a known colour to see
 * that a refusal changes nothing.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

#include "engine/math.h"

namespace cv {
namespace {

struct HexCase {
    const char* Text;
    bool Ok;
    Color Expected;
};

// Short names for the cases in test listings.
void PrintTo(const HexCase& c, std::ostream* os) { *os << (c.Text ? (c.Text[0] ? c.Text : "(empty)") : "(null)"); }

class ColorFromHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHexTest, ParsesOrRefuses) {
    const HexCase& c = GetParam();
    const Color sentinel{0.1f, 0.2f, 0.3f, 0.4f};
    Color out = sentinel;
    EXPECT_EQ(Color::FromHex(c.Text, out), c.Ok) << (c.Text ? c.Text : "(null)");
    const Color want = c.Ok ? c.Expected : sentinel;  // a refused text leaves the colour alone
    // The tolerance is far below one colour step, 1 / 255 or about 0.004, so a channel that is off
    // by one fails.
    EXPECT_NEAR(out.r, want.r, 1e-4f);
    EXPECT_NEAR(out.g, want.g, 1e-4f);
    EXPECT_NEAR(out.b, want.b, 1e-4f);
    EXPECT_NEAR(out.a, want.a, 1e-4f);
}

// In the short forms each digit is doubled: "#f0a8" is FF, 00, AA, 88, so blue is 170 / 255 and
// alpha 136 / 255. "#FF00" is therefore a valid short form with alpha 0, while five digits fit no
// form.
INSTANTIATE_TEST_SUITE_P(
    Forms, ColorFromHexTest,
    ::testing::Values(HexCase{"#FF0000", true, {1, 0, 0, 1}}, HexCase{"#00ff80", true, {0, 1, 128 / 255.0f, 1}},
                      HexCase{"#E0533D", true, {224 / 255.0f, 83 / 255.0f, 61 / 255.0f, 1}},
                      HexCase{"#11223344", true, {17 / 255.0f, 34 / 255.0f, 51 / 255.0f, 68 / 255.0f}},
                      HexCase{"#f0a", true, {1, 0, 170 / 255.0f, 1}}, HexCase{"#f0a8", true, {1, 0, 170 / 255.0f, 136 / 255.0f}},
                      HexCase{"FF0000", false, {}}, HexCase{"#FF00", true, {1, 1, 0, 0}},
                      HexCase{"#FF000", false, {}}, HexCase{"#GG0000", false, {}}, HexCase{"#", false, {}},
                      HexCase{"", false, {}}, HexCase{"#FF0000FF00", false, {}}, HexCase{"#12 456", false, {}},
                      HexCase{nullptr, false, {}}));

}  // namespace
}  // namespace cv
