/*
 * Checks that scripted taps and drags become the right pointer calls in the right frames. Each
 * case gives its gestures and the expected calls as text; the test asks one script for frames 1,
 * 2, 3 and so on in order, and Describe writes the calls in the same short form. After the last
 * listed frame the script must be finished. A separate test covers the last frame of a script,
 * including an empty one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/scripted_input.h"

namespace cv {
namespace {

// "D0@10,20" (down, pointer 0, at 10,20), "M0@..", "U0@.." per call, joined by spaces.
std::string Describe(const std::vector<ScriptedPointerCall>& calls) {
    std::ostringstream out;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const char kind = calls[i].Type == ScriptedPointerCall::Kind::Down ? 'D'
                          : calls[i].Type == ScriptedPointerCall::Kind::Move ? 'M'
                                                                              : 'U';
        out << (i ? " " : "") << kind << calls[i].PointerId << "@" << calls[i].Position.x << "," << calls[i].Position.y;
    }
    return out.str();
}

// The type is left at its default, which is a tap: down and up at one point within one frame.
ScriptedGesture Tap(float x, float y, int frame) {
    ScriptedGesture g;
    g.From = g.To = {x, y};
    g.Frame = frame;
    return g;
}

// The frames argument counts the steps after the press, so the drag ends in frame + frames. From
// (0, 100) to (40, 20) in 4 steps from frame 1, each step adds (10, -20) and the release comes in
// frame 5.
ScriptedGesture Drag(Vec2 from, Vec2 to, int frame, int frames) {
    ScriptedGesture g;
    g.Type = ScriptedGesture::Kind::Drag;
    g.From = from;
    g.To = to;
    g.Frame = frame;
    g.Frames = frames;
    return g;
}

struct ScriptCase {
    const char* Name;
    std::vector<ScriptedGesture> Gestures;
    std::vector<std::string> Frames;  // calls of frames 1, 2, 3 ...
};

// Short names for the cases in test listings.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.Name; }

class ScriptedInputTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedInputTest, MakesTheCallsOfEachFrame) {
    ScriptedInput script(GetParam().Gestures);
    for (std::size_t i = 0; i < GetParam().Frames.size(); ++i) {
        EXPECT_EQ(Describe(script.CallsFor(i + 1)), GetParam().Frames[i]) << "frame " << i + 1;
    }
    EXPECT_TRUE(script.Finished(GetParam().Frames.size()));
}

// The move to the end point and the release share the last frame, in that order. Even a drag of
// one frame is pressed in one frame and released in the next: OneFrameDrag uses frames 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedInputTest,
    ::testing::Values(
        ScriptCase{"Tap", {Tap(10, 20, 2)}, {"", "D0@10,20 U0@10,20", ""}},
        ScriptCase{"TwoTapsShareAPointer", {Tap(1, 1, 1), Tap(2, 2, 2)}, {"D0@1,1 U0@1,1", "D0@2,2 U0@2,2"}},
        ScriptCase{"Drag",
                   {Drag({0, 100}, {40, 20}, 1, 4)},
                   {"D0@0,100", "M0@10,80", "M0@20,60", "M0@30,40", "M0@40,20 U0@40,20", ""}},
        ScriptCase{"OneFrameDrag", {Drag({0, 0}, {8, 0}, 3, 1)}, {"", "", "D0@0,0", "M0@8,0 U0@8,0"}},
        // Two drags at once take pointers 0 and 1: a pinch.
        ScriptCase{"Pinch",
                   {Drag({50, 50}, {10, 50}, 1, 2), Drag({60, 50}, {100, 50}, 1, 2)},
                   {"D0@50,50 D1@60,50", "M0@30,50 M1@80,50", "M0@10,50 U0@10,50 M1@100,50 U1@100,50"}},
        // A tap during a drag gets the next free pointer; the drag's id is free again after it.
        ScriptCase{"TapDuringDrag",
                   {Drag({0, 0}, {0, 30}, 1, 3), Tap(5, 5, 2), Tap(6, 6, 4)},
                   {"D0@0,0", "M0@0,10 D1@5,5 U1@5,5", "M0@0,20", "M0@0,30 U0@0,30 D0@6,6 U0@6,6", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ScriptedInputLastFrameTest, IsTheEndOfTheLatestGesture) {
    // The drag ends in 3 + 10 = 13, after the tap in frame 7, though it starts earlier and is
    // listed second. In frame 12 its release is still to come.
    ScriptedInput script({Tap(1, 1, 7), Drag({0, 0}, {1, 1}, 3, 10)});
    EXPECT_EQ(script.LastFrame(), 13);
    EXPECT_FALSE(script.Finished(12));
    ScriptedInput empty;
    EXPECT_EQ(empty.LastFrame(), 0);
    EXPECT_TRUE(empty.Finished(0));
}

}  // namespace
}  // namespace cv
