// Reading scenario scripts: what each good line means, the exact complaint about each bad one,
// and how a whole file's lines, comments and numbers come out.
#include "shell/scenario/scenario_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

namespace cv::scenario {
namespace {

// Feeds script text to ParseScript and checks the commands and errors that come back, then reads a
// script from disk through LoadScript. Two tables drive most of the work: each row becomes a test
// of its own, whose body parses that row's single line and compares the outcome field by field.
// The plain tests after them cover what one line cannot show, such as numbering across a file,
// scripts with nothing to run, the report format and unreadable paths. No test depends on another,
// so they can run in any order.
struct GoodLine {
    const char* Line;
    CommandKind Kind;
    const char* Target;
    // Rows are filled by position and stop at the last field they need, so "give wood 250" spells
    // out an empty text and three zeros to reach Amount. A new field belongs at the end, or the
    // values in existing rows shift.
    const char* Text = "";
    double Seconds = 0.0;
    float Dx = 0.0f;
    float Dy = 0.0f;
    double Amount = 0.0;
    // The default is checked too: a line without a comparison, such as "tap Buy", must come back
    // with AtLeast.
    Comparison Compare = Comparison::AtLeast;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodLine. A failing row is then shown as its script line rather than as raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.Line; }

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ReadsAsTheCommandItSays) {
    const GoodLine& want = GetParam();
    const Script script = ParseScript(want.Line);
    // The streamed part is evaluated only when the check fails, so Errors[0] is not touched for a
    // line that parsed.
    ASSERT_TRUE(script.Ok()) << script.Errors[0].Message;
    // Fatal, because the next line indexes the first command.
    ASSERT_EQ(script.Commands.size(), 1u);
    const Command& c = script.Commands[0];
    EXPECT_EQ(c.Kind, want.Kind);
    EXPECT_EQ(c.Line, 1);
    EXPECT_EQ(c.Target, want.Target);
    // Fields the command does not use are compared as well, so a value put in the wrong place
    // fails: 250 from "give wood 250" must be in Amount while Seconds stays 0.
    EXPECT_EQ(c.Text, want.Text);
    EXPECT_DOUBLE_EQ(c.Seconds, want.Seconds);
    EXPECT_FLOAT_EQ(c.Dx, want.Dx);
    EXPECT_FLOAT_EQ(c.Dy, want.Dy);
    EXPECT_DOUBLE_EQ(c.Amount, want.Amount);
    EXPECT_EQ(c.Compare, want.Compare);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(
        GoodLine{"tap Buy", CommandKind::Tap, "Buy"},
        GoodLine{"  tap   assignWindow/sawmill_1/OnPlusClick  ", CommandKind::Tap, "assignWindow/sawmill_1/OnPlusClick"},
        GoodLine{"tap \"Big Button\"", CommandKind::Tap, "Big Button"},
        GoodLine{"hold Upgrade 1.5", CommandKind::Hold, "Upgrade", "", 1.5},
        GoodLine{"drag Map 0,-300", CommandKind::Drag, "Map", "", 0.0, 0.0f, -300.0f},
        GoodLine{"drag List 12.5,40", CommandKind::Drag, "List", "", 0.0, 12.5f, 40.0f},
        GoodLine{"wait 0.25", CommandKind::Wait, "", "", 0.25},
        GoodLine{"wait 600", CommandKind::Wait, "", "", 600.0},
        GoodLine{"away 3600", CommandKind::Away, "", "", 3600.0},
        GoodLine{"away 0", CommandKind::Away, "", "", 0.0},
        GoodLine{"give wood 250", CommandKind::Give, "wood", "", 0.0, 0.0f, 0.0f, 250.0},
        GoodLine{"give gold -5.5", CommandKind::Give, "gold", "", 0.0, 0.0f, 0.0f, -5.5},
        GoodLine{"expect visible Window/Title", CommandKind::ExpectVisible, "Window/Title"},
        GoodLine{"expect hidden Tooltip", CommandKind::ExpectHidden, "Tooltip"},
        GoodLine{"expect interactable Buy", CommandKind::ExpectInteractable, "Buy"},
        GoodLine{"expect disabled Buy", CommandKind::ExpectDisabled, "Buy"},
        GoodLine{"expect text Counts \"Taps: 1\"", CommandKind::ExpectText, "Counts", "Taps: 1"},
        GoodLine{"expect text Price \"say \\\"hi\\\" \\\\ #7\"", CommandKind::ExpectText, "Price", "say \"hi\" \\ #7"},
        GoodLine{"expect text Label one", CommandKind::ExpectText, "Label", "one"},
        GoodLine{"expect wallet wood >= 10", CommandKind::ExpectWallet, "wood", "", 0.0, 0.0f, 0.0f, 10.0,
                 Comparison::AtLeast},
        GoodLine{"expect wallet gem <= 0.5", CommandKind::ExpectWallet, "gem", "", 0.0, 0.0f, 0.0f, 0.5,
                 Comparison::AtMost},
        GoodLine{"expect wallet gold == 0", CommandKind::ExpectWallet, "gold", "", 0.0, 0.0f, 0.0f, 0.0,
                 Comparison::Equal},
        GoodLine{"expect scene Location", CommandKind::ExpectScene, "Location"},
        GoodLine{"screenshot shots/after.png", CommandKind::Screenshot, "shots/after.png"},
        GoodLine{"screenshot \"shots/after buy.png\"", CommandKind::Screenshot, "shots/after buy.png"},
        GoodLine{"tap Buy # the first building", CommandKind::Tap, "Buy"},
        GoodLine{"tap Row#2", CommandKind::Tap, "Row#2"}));

struct BadLine {
    const char* Line;
    // Compared in full, so rewording a complaint in the parser means changing its rows here.
    const char* Message;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.Line; }

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsRefusedWithItsProblem) {
    const Script script = ParseScript(GetParam().Line);
    // A refused line must not leave a half-filled command behind.
    EXPECT_TRUE(script.Commands.empty());
    // One complaint per line, even where several things could be wrong; it is also fatal because
    // Errors[0] is read next.
    ASSERT_EQ(script.Errors.size(), 1u);
    EXPECT_EQ(script.Errors[0].Line, 1);
    EXPECT_EQ(script.Errors[0].Message, GetParam().Message);
}

// Numbers must use up their whole word, so "1s" is refused, and so is "nan". The too-long wait
// echoes its number reformatted, 1e9 as 1e+09, while the too-long absence repeats 1e12 as typed.
// An unquoted space splits a file name into two words, so "shots/after buy.png" gets the usage
// message instead of the .png one; its quoted form is in the good table.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        BadLine{"jump Buy", "unknown command \"jump\" (tap, hold, drag, wait, away, give, expect or screenshot)"},
        BadLine{"Tap Buy", "unknown command \"Tap\" (tap, hold, drag, wait, away, give, expect or screenshot)"},
        BadLine{"\"tap\" Buy", "a line starts with a command, not a quoted text"},
        BadLine{"tap", "expected \"tap NAME\""},
        BadLine{"tap Buy Sell", "expected \"tap NAME\""},
        BadLine{"tap a//b", "\"a//b\" is not a node name or a path of names a/b/c"},
        BadLine{"tap /a", "\"/a\" is not a node name or a path of names a/b/c"},
        BadLine{"tap a/", "\"a/\" is not a node name or a path of names a/b/c"},
        BadLine{"tap \"\"", "\"\" is not a node name or a path of names a/b/c"},
        BadLine{"hold Buy", "expected \"hold NAME SECONDS\""},
        BadLine{"hold Buy 0", "\"0\" is not a number of seconds above 0"},
        BadLine{"hold Buy 1s", "\"1s\" is not a number of seconds above 0"},
        BadLine{"hold Buy 601", "a hold of 601 s is longer than a whole script may run (600 s)"},
        BadLine{"drag Map 10", "\"10\" is not DX,DY in reference-canvas pixels (e.g. 0,-300)"},
        BadLine{"drag Map 10,", "\"10,\" is not DX,DY in reference-canvas pixels (e.g. 0,-300)"},
        BadLine{"drag Map 0,0", "a drag of 0,0 moves nowhere"},
        BadLine{"wait", "expected \"wait SECONDS\""},
        BadLine{"wait -1", "\"-1\" is not a number of seconds above 0"},
        BadLine{"wait nan", "\"nan\" is not a number of seconds above 0"},
        BadLine{"wait 1e9", "a wait of 1e+09 s is longer than a whole script may run (600 s)"},
        BadLine{"away 1.5", "\"1.5\" is not a whole number of seconds, 0 or more"},
        BadLine{"away -60", "\"-60\" is not a whole number of seconds, 0 or more"},
        BadLine{"away 1e12", "an absence of 1e12 s is more than a hundred years"},
        BadLine{"give wood", "expected \"give KEY AMOUNT\""},
        BadLine{"give wood lots", "\"lots\" is not an amount"},
        BadLine{"give \"\" 5", "the purse key is empty"},
        BadLine{"expect", "expect what? (visible, hidden, interactable, disabled, text, wallet or scene)"},
        BadLine{"expect shown Buy", "unknown expectation \"shown\" (visible, hidden, interactable, disabled, text, wallet or scene)"},
        BadLine{"expect visible", "expected \"expect visible NAME\""},
        BadLine{"expect hidden a b", "expected \"expect hidden NAME\""},
        BadLine{"expect interactable", "expected \"expect interactable NAME\""},
        BadLine{"expect disabled", "expected \"expect disabled NAME\""},
        BadLine{"expect text Label", "expected \"expect text NAME \"part of its text\"\""},
        BadLine{"expect text Label Taps: 1",
                "expected \"expect text NAME \"part of its text\"\" (put the text in double quotes)"},
        BadLine{"expect text Label \"\"", "the text to find is empty"},
        BadLine{"expect text Label \"Taps", "the quoted text has no closing \""},
        BadLine{"expect text Label \"Taps\"1", "a closing \" must be followed by a space"},
        BadLine{"expect text Label Ta\"ps", "a \" inside a word (quote the whole word)"},
        BadLine{"expect wallet wood 10", "expected \"expect wallet KEY >= N\" (or <=, ==)"},
        BadLine{"expect wallet wood > 10", "\">\" is not a comparison (>=, <= or ==)"},
        BadLine{"expect wallet wood => 10", "\"=>\" is not a comparison (>=, <= or ==)"},
        BadLine{"expect wallet wood >= ten", "\"ten\" is not a number"},
        BadLine{"expect scene", "expected \"expect scene NAME\""},
        BadLine{"screenshot shot.jpg", "\"shot.jpg\" is not a file name ending in .png"},
        BadLine{"screenshot .png", "\".png\" is not a file name ending in .png"},
        BadLine{"screenshot", "expected \"screenshot FILE.png\""},
        BadLine{"screenshot shots/after buy.png", "expected \"screenshot FILE.png\""}));

TEST(ScenarioScriptTest, AFileKeepsItsLineNumbersAndListsEveryBadLine) {
    // The pieces join into one text of eight lines, with a UTF-8 byte order mark in front, one
    // CRLF ending and no newline at the end. A hex escape swallows every hex digit after it, so
    // the character following \xBF must not be one; # is fine.
    const Script script = ParseScript(
        "\xEF\xBB\xBF# open the window and buy\n"
        "tap Buy\r\n"
        "\n"
        "   # an indented comment\n"
        "wait soon\n"
        "expect text Title \"# not a comment\"   # but this is\n"
        "hover Buy\n"
        "expect scene Location");
    ASSERT_EQ(script.Commands.size(), 3u);
    EXPECT_EQ(script.Commands[0].Line, 2);
    // The carriage return of the CRLF ending is not part of the source.
    EXPECT_EQ(script.Commands[0].Source, "tap Buy");
    EXPECT_EQ(script.Commands[1].Line, 6);
    EXPECT_EQ(script.Commands[1].Text, "# not a comment");
    // Source keeps the trailing comment that parsing drops from the command's text.
    EXPECT_EQ(script.Commands[1].Source, "expect text Title \"# not a comment\"   # but this is");
    EXPECT_EQ(script.Commands[2].Line, 8);
    EXPECT_EQ(script.Commands[2].Kind, CommandKind::ExpectScene);

    ASSERT_EQ(script.Errors.size(), 2u);
    EXPECT_EQ(script.Errors[0].Line, 5);
    EXPECT_EQ(script.Errors[0].Source, "wait soon");
    EXPECT_EQ(script.Errors[1].Line, 7);
    EXPECT_EQ(script.Errors[1].Source, "hover Buy");
}

TEST(ScenarioScriptTest, AnEmptyOrCommentOnlyScriptHasNoCommands) {
    // No text at all, bare newlines, and comments mixed with a line of spaces: each counts as a
    // valid script with nothing to do, not as an error.
    for (const char* text : {"", "\n\n", "# nothing yet\n   \n#\n"}) {
        const Script script = ParseScript(text);
        EXPECT_TRUE(script.Ok()) << text;
        EXPECT_TRUE(script.Commands.empty()) << text;
    }
}

TEST(ScenarioScriptTest, ReportsNameTheFileTheLineAndTheProblem) {
    // The order is file, line number, source line, then problem. The values are passed in
    // directly, so no such file has to exist.
    EXPECT_EQ(DescribeLine("play.scenario", 12, "tap Buy", "there is no node named \"Buy\""),
              "script play.scenario:12: tap Buy: there is no node named \"Buy\"");
}

TEST(ScenarioScriptTest, LoadsAFileAndSaysWhyOneCannotBeRead) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cv-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "buy.scenario";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadScript opens it.
    std::ofstream(file) << "tap Buy\nexpect wallet wood <= 5\n";

    Script script;
    std::string error;
    ASSERT_TRUE(LoadScript(file, script, &error)) << error;
    ASSERT_EQ(script.Commands.size(), 2u);
    EXPECT_EQ(script.Commands[1].Compare, Comparison::AtMost);

    // The same error string serves both failures and is compared whole each time, so LoadScript
    // has to replace its content, not append to it.
    EXPECT_FALSE(LoadScript(folder / "missing.scenario", script, &error));
    EXPECT_EQ(error, "cannot read the script " + (folder / "missing.scenario").string() + ": there is no such file");
    EXPECT_FALSE(LoadScript(folder, script, &error));
    EXPECT_EQ(error, "cannot read the script " + folder.string() + ": it is a folder");

    // Removed last, since the check just above needs the folder to exist to be told apart from a
    // missing file.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cv::scenario
