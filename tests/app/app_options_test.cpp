// The cat-village command line: good flags and what they set, bad flags and their exact
// messages.
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace cv {
namespace {

// Splits at spaces only. Runs of spaces and spaces at either end add no empty words, and an empty
// line gives an empty list. It knows no quoting, so an argument that is empty or contains a space
// has to be passed as a hand-made vector.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> args;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            if (!word.empty()) args.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it; without this push "--frames 3" would lose its "3".
    if (!word.empty()) args.push_back(word);
    return args;
}

// An empty command line is a good one. Frames, Scene and DataDir stay unset instead of getting a
// default, so a caller can tell that they were not given.
TEST(AppOptionsTest, NoFlagsMeanTheGameWindowWithDefaults) {
    const AppOptionsResult r = ParseAppOptions(std::vector<std::string>{});
    // The checks below read Options, so a failed parse ends the test here and prints the parser's
    // message.
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_FALSE(r.Options.Headless);
    EXPECT_EQ(r.Options.WindowWidth, 540);
    EXPECT_EQ(r.Options.WindowHeight, 960);
    EXPECT_FALSE(r.Options.Frames.has_value());
    EXPECT_FALSE(r.Options.Scene.has_value());
    EXPECT_FALSE(r.Options.DataDir.has_value());
    EXPECT_TRUE(r.Options.Gestures.empty());
}

// The values have to agree with each other as well as parse: the drag ends at frame 5 + 10 = 15,
// within the 30 frames, and its points fit the 720x1280 window. Script runs have their own test
// below.
TEST(AppOptionsTest, AHeadlessRunWithEveryFlag) {
    const AppOptionsResult r = ParseAppOptions(Split(
        "--headless --frames 30 --dt 0.05 --scene engine-demo --window 720x1280 --data-dir /tmp/d --dev "
        "--screenshot out/last.png --screenshot-every 10 shots --tap 270,480@3 --drag 100,800:100,200@5+10"));
    ASSERT_TRUE(r.Ok()) << r.Error;
    const AppOptions& o = r.Options;
    EXPECT_TRUE(o.Headless);
    EXPECT_TRUE(o.Dev);
    // Frames is an optional, and comparing it with a plain number also fails when it is unset.
    // EXPECT_FLOAT_EQ takes plain floats, hence the dereference on the next line.
    EXPECT_EQ(o.Frames, 30);
    EXPECT_FLOAT_EQ(*o.Dt, 0.05f);
    EXPECT_EQ(o.Scene, "engine-demo");
    EXPECT_EQ(o.WindowWidth, 720);
    EXPECT_EQ(o.WindowHeight, 1280);
    EXPECT_EQ(o.DataDir, "/tmp/d");
    EXPECT_EQ(o.Screenshot, "out/last.png");
    // This flag takes two values, the interval and then the folder, and they land in two fields.
    EXPECT_EQ(o.ScreenshotEvery, 10);
    EXPECT_EQ(o.ScreenshotDir, "shots");
    // Has to stop the test on a wrong size, because the lines below index the list. Gestures keep
    // their order from the command line.
    ASSERT_EQ(o.Gestures.size(), 2u);
    EXPECT_EQ(o.Gestures[0].Type, ScriptedGesture::Kind::Tap);
    EXPECT_EQ(o.Gestures[0].From, (Vec2{270, 480}));
    // A tap has one point, so both ends hold it.
    EXPECT_EQ(o.Gestures[0].To, (Vec2{270, 480}));
    EXPECT_EQ(o.Gestures[0].Frame, 3);
    EXPECT_EQ(o.Gestures[1].Type, ScriptedGesture::Kind::Drag);
    EXPECT_EQ(o.Gestures[1].From, (Vec2{100, 800}));
    EXPECT_EQ(o.Gestures[1].To, (Vec2{100, 200}));
    // The drag's "5+10" is a start frame and a length, not a start and an end.
    EXPECT_EQ(o.Gestures[1].Frame, 5);
    EXPECT_EQ(o.Gestures[1].Frames, 10);
}

// GoogleTest finds the PrintTo below through the namespace of this type, so the two must stay
// together. Without it a case would be listed as raw bytes.
struct FlagCase {
    const char* Line;
    const char* Error;  // exact message; empty for a good line
};

// Short names for the cases in test listings.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << (c.Line[0] ? c.Line : "(none)"); }

class AppOptionsFlagTest : public ::testing::TestWithParam<FlagCase> {};

// A good line must leave Error empty, so one comparison serves both kinds of case. The parsed
// options are not looked at here.
TEST_P(AppOptionsFlagTest, AcceptsOrNamesTheProblem) {
    const AppOptionsResult r = ParseAppOptions(Split(GetParam().Line));
    EXPECT_EQ(r.Error, GetParam().Error) << GetParam().Line;
}

// Several cases sit right at a limit. Window sides of 64 and 8192 both pass. A tap at 540,960 in a
// 540x960 window passes and one at x 541 does not, so the far edge counts as inside. A tap on
// frame 5 fits 5 frames but not 4, and a drag of 5+10 ends at frame 15, too late for 12.
// "--headless" after "--frames" counts as a missing value, whereas "-3" is read as a value and
// refused. Messages are compared whole, so rewording one in the parser means changing it here too.
INSTANTIATE_TEST_SUITE_P(
    Lines, AppOptionsFlagTest,
    ::testing::Values(
        FlagCase{"--help", ""}, FlagCase{"-h", ""}, FlagCase{"--version", ""}, FlagCase{"--validate-data", ""},
        FlagCase{"--validate-data --data-dir data", ""}, FlagCase{"--frames 3 --screenshot a.png", ""},
        FlagCase{"--tap 0,0@1 --frames 1", ""}, FlagCase{"--window 64x8192", ""},
        FlagCase{"--headless --frames 5 --tap 540,960@5", ""},
        FlagCase{"--frobnicate", "unknown flag \"--frobnicate\""},
        FlagCase{"headless", "unknown flag \"headless\""},
        FlagCase{"--data-dir", "flag --data-dir needs a value"},
        FlagCase{"--frames --headless", "flag --frames needs a value"},
        FlagCase{"--window 540", "bad value for --window: \"540\" (expected WxH in pixels, each side 64 to 8192, e.g. 540x960)"},
        FlagCase{"--window 540x", "bad value for --window: \"540x\" (expected WxH in pixels, each side 64 to 8192, e.g. 540x960)"},
        FlagCase{"--window 10x10", "bad value for --window: \"10x10\" (expected WxH in pixels, each side 64 to 8192, e.g. 540x960)"},
        FlagCase{"--window 540x960x2", "bad value for --window: \"540x960x2\" (expected WxH in pixels, each side 64 to 8192, e.g. 540x960)"},
        FlagCase{"--frames 0", "bad value for --frames: \"0\" (expected a whole number of frames, at least 1)"},
        FlagCase{"--frames 2.5", "bad value for --frames: \"2.5\" (expected a whole number of frames, at least 1)"},
        FlagCase{"--frames -3", "bad value for --frames: \"-3\" (expected a whole number of frames, at least 1)"},
        FlagCase{"--frames 3 --dt 0", "bad value for --dt: \"0\" (expected seconds per frame, above 0 and at most 1)"},
        FlagCase{"--frames 3 --dt fast", "bad value for --dt: \"fast\" (expected seconds per frame, above 0 and at most 1)"},
        FlagCase{"--frames 3 --dt nan", "bad value for --dt: \"nan\" (expected seconds per frame, above 0 and at most 1)"},
        FlagCase{"--frames 3 --screenshot shot.jpg", "bad value for --screenshot: \"shot.jpg\" (expected a file name ending in .png)"},
        FlagCase{"--frames 3 --screenshot-every 0 dir", "bad value for --screenshot-every: \"0\" (expected a whole number of frames, at least 1)"},
        FlagCase{"--frames 3 --screenshot-every 2", "flag --screenshot-every needs a value"},
        FlagCase{"--frames 3 --tap 10,20", "bad value for --tap: \"10,20\" (expected X,Y@FRAME in window pixels, frames from 1, e.g. 270,480@3)"},
        FlagCase{"--frames 3 --tap 10,20@0", "bad value for --tap: \"10,20@0\" (expected X,Y@FRAME in window pixels, frames from 1, e.g. 270,480@3)"},
        FlagCase{"--frames 3 --tap -5,20@1", "bad value for --tap: \"-5,20@1\" (expected X,Y@FRAME in window pixels, frames from 1, e.g. 270,480@3)"},
        FlagCase{"--frames 9 --drag 1,2:3,4@5", "bad value for --drag: \"1,2:3,4@5\" (expected X1,Y1:X2,Y2@FRAME+FRAMES in window pixels, e.g. 100,800:100,200@5+10)"},
        FlagCase{"--frames 9 --drag 1,2:3,4@5+0", "bad value for --drag: \"1,2:3,4@5+0\" (expected X1,Y1:X2,Y2@FRAME+FRAMES in window pixels, e.g. 100,800:100,200@5+10)"},
        FlagCase{"--frames 9 --drag 1,2@5+2", "bad value for --drag: \"1,2@5+2\" (expected X1,Y1:X2,Y2@FRAME+FRAMES in window pixels, e.g. 100,800:100,200@5+10)"},
        FlagCase{"--headless", "--headless needs --frames N or --script FILE"},
        FlagCase{"--headless --script play.scenario", ""},
        FlagCase{"--script play.scenario --dt 0.05 --screenshot end.png --screenshot-every 30 shots", ""},
        FlagCase{"--headless --script play.scenario --frames 100 --tap 1,1@5", ""},
        FlagCase{"--script", "flag --script needs a value"},
        FlagCase{"--script --headless", "flag --script needs a value"},
        FlagCase{"--headless --script play.scenario --tap 1,1@5", "--tap and --drag need --frames N"},
        FlagCase{"--screenshot a.png", "--screenshot, --screenshot-every, --tap, --drag and --dt need --frames N"},
        FlagCase{"--tap 1,1@1", "--screenshot, --screenshot-every, --tap, --drag and --dt need --frames N"},
        FlagCase{"--frames 4 --tap 1,1@5", "a scripted --tap ends at frame 5, after the last frame (--frames 4)"},
        FlagCase{"--frames 12 --drag 1,1:2,2@5+10", "a scripted --drag ends at frame 15, after the last frame (--frames 12)"},
        FlagCase{"--headless --frames 5 --tap 541,10@2", "a scripted --tap at 541,10 lies outside the 540x960 window"},
        FlagCase{"--headless --frames 5 --window 100x100 --drag 1,1:150,20@1+2",
                 "a scripted --drag at 150,20 lies outside the 100x100 window"}));

// Both flags are wrong; the message is about the one that comes first on the line, and nothing is
// added for the second.
TEST(AppOptionsTest, TheFirstProblemIsTheOneReported) {
    const AppOptionsResult r = ParseAppOptions(Split("--frames x --bogus"));
    EXPECT_EQ(r.Error, "bad value for --frames: \"x\" (expected a whole number of frames, at least 1)");
}

TEST(AppOptionsTest, TheUsageLineNamesEveryFlagAndTheVersionIsTheProjects) {
    const std::string& usage = UsageLine();
    // Kept by hand, so a new flag needs an entry here. Each must follow an opening bracket in the
    // usage line and two spaces in the help text.
    for (const char* flag : {"--help", "--version", "--data-dir", "--window", "--dev", "--validate-data",
                             "--headless", "--frames", "--dt", "--scene", "--screenshot", "--screenshot-every",
                             "--tap", "--drag", "--script"}) {
        EXPECT_NE(usage.find(std::string("[") + flag), std::string::npos) << flag;
        EXPECT_NE(HelpText().find(std::string("  ") + flag), std::string::npos) << flag;
    }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" check.
    EXPECT_EQ(usage.rfind("usage: cat-village ", 0), 0u);
    // The version is written out, so this line changes along with the project's version.
    EXPECT_EQ(VersionText(), "cat-village 0.1.0");
}

// "--headless" alone is refused for want of a length; a script meets that need, and Frames stays
// unset.
TEST(AppOptionsTest, AScriptRunNeedsNoFrameCount) {
    const AppOptionsResult r = ParseAppOptions(Split("--headless --scene gallery --script tests/play.scenario"));
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Options.Script, "tests/play.scenario");
    EXPECT_FALSE(r.Options.Frames.has_value());
    // This line is refused as a whole, but its Options can still be read and hold no script.
    EXPECT_FALSE(ParseAppOptions(Split("--headless")).Options.Script.has_value());
    // Split would drop the empty word and lead to the "needs a value" message, so the list is made
    // by hand. A value that is there but empty counts as a bad value.
    EXPECT_EQ(ParseAppOptions(std::vector<std::string>{"--script", ""}).Error,
              "bad value for --script: \"\" (expected the path of a scenario script)");
}

TEST(AppOptionsTest, ArgvFormSkipsTheProgramName) {
    // The array has no closing null entry as main's argv does, so the count of 4 is what ends it.
    const char* argv[] = {"cat-village", "--headless", "--frames", "2"};
    const AppOptionsResult r = ParseAppOptions(4, argv);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Options.Frames, 2);
}

}  // namespace
}  // namespace cv
