/*
 * Feeds hand-picked steps to the static Time clock and checks the frame count and the scaled and
 * unscaled totals. The fixture resets the clock before and after each test, because a leftover
 * step or scale would change the next test's sums.
 */
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cv {
namespace {

class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
};

TEST_F(TimeTest, FrameZeroIsBeforeTheFirstFrame) {
    EXPECT_EQ(Time::frameCount, 0u);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_EQ(Time::time, 0.0);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(TimeTest, BeginFrameCountsFirstThenSumsTheSteps) {
    Time::BeginFrame(0.25f);
    EXPECT_EQ(Time::frameCount, 1u);
    EXPECT_EQ(Time::deltaTime, 0.25f);
    Time::BeginFrame(0.5f);
    EXPECT_EQ(Time::frameCount, 2u);
    EXPECT_EQ(Time::deltaTime, 0.5f);
    EXPECT_EQ(Time::time, 0.75);
    EXPECT_EQ(Time::realtimeSinceStartup, 0.75);
}

// The scale is set before BeginFrame, which applies it to the step: two steps of 0.25 at 0.5 add
// up to 0.25 scaled and 0.5 unscaled.
TEST_F(TimeTest, TimeScaleSlowsScaledTimeOnly) {
    Time::timeScale = 0.5f;
    Time::BeginFrame(0.25f);
    Time::BeginFrame(0.25f);
    EXPECT_EQ(Time::deltaTime, 0.125f);
    EXPECT_EQ(Time::unscaledDeltaTime, 0.25f);
    EXPECT_EQ(Time::time, 0.25);
    EXPECT_EQ(Time::unscaledTime, 0.5);
    EXPECT_EQ(Time::realtimeSinceStartup, 0.5);
}

// The frame still counts, but a NaN must not reach the total, since every later sum would be NaN
// too.
TEST_F(TimeTest, BadStepsCountAsZero) {
    Time::BeginFrame(-1.0f);
    Time::BeginFrame(std::nanf(""));
    EXPECT_EQ(Time::frameCount, 2u);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_EQ(Time::time, 0.0);
}

TEST_F(TimeTest, ResetGoesBackToTheStart) {
    Time::timeScale = 3.0f;
    Time::BeginFrame(1.0f);
    Time::Reset();
    EXPECT_EQ(Time::frameCount, 0u);
    EXPECT_EQ(Time::time, 0.0);
    EXPECT_EQ(Time::realtimeSinceStartup, 0.0);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace cv
