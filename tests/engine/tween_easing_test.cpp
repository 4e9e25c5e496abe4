/*
 * Checks the easing curves as pure functions from progress to eased value. Single points are
 * compared with hand-worked numbers, while loops over the whole enum check what must hold for each
 * curve: exact ends, clamped input and a name that parses back. Failure messages carry the curve's
 * name, since one loop covers many.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/time/easing.h"

namespace cv {
namespace {

// Relies on InOutSine being the last enumerator and on values running from 0 without gaps. A curve
// added after it would be left out of the loops below.
constexpr int EaseCount = static_cast<int>(Ease::InOutSine) + 1;

struct EaseCase {
    Ease ease;
    float t;
    float expected;  // from the curve's formula worked by hand
};

class EasingValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingValueTest, MatchesTheCurveAtThisPoint) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << EaseName(c.ease) << " at " << c.t;
}

// More worked points: InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875, OutExpo at 0.5 is 1 - 2^-5 =
// 0.96875, and InBack at 0.5 is 1 minus the OutBack value there.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingValueTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f, 0.5f}, EaseCase{Ease::Linear, 0.2f, 0.2f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 0.25f, 0.4375f},
                      // 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f},  // 2^(10 * -0.5)
                      EaseCase{Ease::InExpo, 0.9f, 0.5f},      // 2^-1
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::InSine, 0.5f, 0.29289322f}, EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.14644661f}));

// Compared exactly, so a tween lands on its end values. The bare InExpo formula gives 2^-10, about
// 0.00098, at 0, so the ends need handling of their own.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
    }
}

TEST(EasingTest, ProgressOutsideTheRangeIsClamped) {
    for (int i = 0; i < EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
        // Comparisons with NaN are false, so an ordinary range check can let it through; here it
        // has to count as 0.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f) << EaseName(ease);
    }
}

// The OutBack peak lies near t = 0.58 at about 1.1; steps of 0.001 come close enough to find it.
TEST(EasingTest, OutBackOvershootsByAboutTenPercentAndOthersStayWithin) {
    float outBackMax = 0.0f;
    for (int step = 0; step <= 1000; ++step) {
        const float t = step / 1000.0f;
        outBackMax = std::max(outBackMax, Evaluate(Ease::OutBack, t));
        for (Ease e :
             {Ease::Linear, Ease::OutQuad, Ease::InExpo, Ease::InOutQuad, Ease::OutCubic, Ease::InQuad}) {
            const float v = Evaluate(e, t);
            EXPECT_GE(v, 0.0f) << EaseName(e) << " at " << t;
            EXPECT_LE(v, 1.0f) << EaseName(e) << " at " << t;
        }
    }
    EXPECT_GT(outBackMax, 1.09f);
    EXPECT_LT(outBackMax, 1.11f);
}

TEST(EasingTest, TheDefaultIsOutQuad) {
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}

TEST(EasingTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(ease), parsed)) << i;
        EXPECT_EQ(parsed, ease);
    }
    // Starts at a value other than the first curve, so a failed parse that wrote a default would
    // be noticed. Names are matched by case.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(ParseEase("outback", untouched));
    EXPECT_FALSE(ParseEase("", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
}  // namespace cv
