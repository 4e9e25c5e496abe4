/*
 * Runs hand-written cells through ValidateTableCells and compares the problems with an expected
 * list. Check supplies the settings and a file path that serves only as a label, since no file is
 * opened. ExpectProblems compares entry by entry, so the order in which problems are reported is
 * part of what is tested. Rows and columns in the messages are counted from 1, with the header as
 * row 1 when it comes first.
 */
#include "localisation/table_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cv {
namespace {

using Cells = RemoteData::Table;

// Message is a fragment that the real message must contain; the other two fields must match
// exactly.
struct Expected {
    bool IsWarning;
    std::string Path;
    std::string Message;
};

std::vector<LocalizationFileProblem> Check(
    const Cells& cells, LocalizationTable::CompareKeys keys = LocalizationTable::CompareKeys::Strict) {
    LocalizationTableSettings settings;
    settings.Name = "general";
    settings.KeysCompare = keys;
    std::vector<LocalizationFileProblem> problems;
    ValidateTableCells(cells, settings, "data/Localization/general.tsv", problems);
    return problems;
}

void ExpectProblems(const std::vector<LocalizationFileProblem>& problems,
                    const std::vector<Expected>& expected) {
    // A wrong count stops this helper before it indexes past the end, but the test that called it
    // carries on.
    ASSERT_EQ(problems.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(problems[i].IsWarning, expected[i].IsWarning) << i;
        EXPECT_EQ(problems[i].File, "data/Localization/general.tsv");
        EXPECT_EQ(problems[i].Path, expected[i].Path) << i;
        EXPECT_NE(problems[i].Message.find(expected[i].Message), std::string::npos)
            << problems[i].Message << " lacks " << expected[i].Message;
    }
}

TEST(TableValidationTest, RowsThatTheGameSkipsOrThatLackTextsAreWarnings) {
    // "xx" names no language, so the gaps below it are not reported. Row 4 holds only a space,
    // which counts as no text. Rows 5 and 9 are blank and pass silently. Row 7 is fine because
    // "Hello" and "hello" differ under Strict, while row 8 repeats row 2.
    const auto problems = Check({{"key", "English", "xx", "Russian"},
                                 {"hello", "Hello", "", "Привет"},
                                 {"", "Orphan"},
                                 {"empty", " ", "", ""},
                                 {},
                                 {"bye", "Bye"},
                                 {"Hello", "Hi", "", "Здравствуй"},
                                 {"hello", "Hi", "", "Здравствуй"},
                                 {""}});
    ExpectProblems(problems, {{true, "row 1", "column 3 (\"xx\") names no language"},
                              {true, "row 3", "no key"},
                              {true, "row 4", "key \"empty\" has no text in any language"},
                              {true, "row 6", "key \"bye\" has no Russian text"},
                              {true, "row 8", "key \"hello\" is already in row 2"}});
}

TEST(TableValidationTest, TextThatIsNotUtf8IsAnErrorNamingItsRowAndColumn) {
    // Latin-1 bytes in one row and a cut-off sequence in a key: one error per row, and the rows'
    // other checks wait until the file reads as text.
    const auto problems = Check({{"key", "English", "French"},
                                 {"cafe", "Cafe", "Caf\xE9"},
                                 {"ok", "Fine", "Bien"},
                                 {"bad\xD0", "Bad", "\xFF"}});
    // "Caf" fills bytes 1 to 3, so the bad one is byte 4. Row 4 is also broken in column 3, but
    // only its first bad cell is named.
    ExpectProblems(problems, {{false, "row 2", "column 3 is not valid UTF-8 (byte 4 of the cell)"},
                              {false, "row 4", "column 1 is not valid UTF-8 (byte 4 of the cell)"}});
}

TEST(TableValidationTest, ManyRowsNotInUtf8AreSummedUp) {
    Cells cells = {{"key", "English"}};
    // The eight bad rows are rows 2 to 9. The first five are listed one by one, ending with row 6,
    // and the other three share one closing entry without a path.
    for (int i = 0; i < 8; ++i) cells.push_back({"k" + std::to_string(i), "\xE9t\xE9"});
    const auto problems = Check(cells);
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_EQ(problems[4].Path, "row 6");
    EXPECT_EQ(problems[5].Path, "");
    EXPECT_EQ(problems[5].Message, "3 more rows are not valid UTF-8");
}

TEST(TableValidationTest, DuplicatesFollowTheTablesKeyComparison) {
    // Under IgnoreCase "HELLO" repeats "Hello"; under Strict both would be separate keys. The
    // header "en" is accepted as a language code.
    const auto problems =
        Check({{"key", "en"}, {"Hello", "A"}, {"HELLO", "B"}}, LocalizationTable::CompareKeys::IgnoreCase);
    ExpectProblems(problems, {{true, "row 3", "already in row 2"}});
}

TEST(TableValidationTest, ATableWithoutAUsableHeaderIsAnError) {
    ExpectProblems(Check({{""}, {}}), {{false, "", "the table is empty"}});
    // Unknown columns are warnings one at a time. It becomes an error only because no language is
    // left at all.
    ExpectProblems(
        Check({{"key", "Klingon", "Elvish"}, {"a", "b", "c"}}),
        {{true, "row 1", "column 2"}, {true, "row 1", "column 3"}, {false, "row 1", "names no language"}});
    // The key column needs a label too, even when a language column is present.
    ExpectProblems(Check({{"", "English"}, {"a", "b"}}), {{false, "row 1", "needs a label"}});
    // Blank lines before the header are skipped as the game skips them.
    ExpectProblems(Check({{""}, {"key", "ru"}, {"a", "б"}}), {});
}

}  // namespace
}  // namespace cv
