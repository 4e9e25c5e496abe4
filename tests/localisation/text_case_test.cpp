/*
 * Checks the changes of letter case and the line break tag that Localizator applies to texts.
 * ToUpperText and ToLowerText are called directly on whole strings, while the later tests go
 * through Localizator's own functions. The inputs mix alphabets, emoji and broken bytes, since the
 * code has to work on characters of several bytes and leave what it can't read untouched.
 */
#include "localisation/text_case.h"

#include <gtest/gtest.h>

#include <string>

#include "localisation/localizator.h"

namespace cv {
namespace {

// Upper and Lower are each computed from Text, not from one another.
struct CaseChange {
    const char* Text;
    const char* Upper;
    const char* Lower;
};

TEST(TextCaseTest, ChangesLatinGreekAndCyrillicLetters) {
    const CaseChange cases[] = {
        {"Sawmill #1", "SAWMILL #1", "sawmill #1"},
        {"Лесопилка Ёжика", "ЛЕСОПИЛКА ЁЖИКА", "лесопилка ёжика"},
        {"Їжак і Ґанок", "ЇЖАК І ҐАНОК", "їжак і ґанок"},
        {"Crème brûlée", "CRÈME BRÛLÉE", "crème brûlée"},
        {"Żółw Łódź", "ŻÓŁW ŁÓDŹ", "żółw łódź"},
        {"Γάτα", "ΓΆΤΑ", "γάτα"},
        {"straße", "STRAßE", "straße"},  // no one-to-many forms: ß has no single capital
        {"🐱 cat", "🐱 CAT", "🐱 cat"},
    };
    for (const CaseChange& c : cases) {
        EXPECT_EQ(ToUpperText(c.Text), c.Upper) << c.Text;
        EXPECT_EQ(ToLowerText(c.Text), c.Lower) << c.Text;
    }
}

TEST(TextCaseTest, BytesThatAreNotUtf8AreKeptAsTheyAre) {
    // A cut two-byte letter at the end, a stray continuation byte and an over-long form.
    const std::string broken = std::string("ab\xD0", 3) + "\x80" + "c\xC0\xAF" + "я";
    // "\x80" and "C\xC0\xAF" must stay separate literals: C is a hex digit, so joined they would
    // read as one longer escape. The letters around the bad bytes still change.
    EXPECT_EQ(ToUpperText(broken), std::string("AB\xD0", 3) + "\x80" + "C\xC0\xAF" + "Я");
    // The first character is an unreadable byte, so nothing is capitalized and the z after it
    // stays small.
    EXPECT_EQ(UpperFirstCharacter("\x80z"), "\x80z");
}

TEST(TextCaseTest, CapitalizingChangesOnlyTheFirstCharacter) {
    EXPECT_EQ(Localizator::ToCapitalized("a"), "A");
    EXPECT_EQ(Localizator::ToCapitalized("sawmill #1"), "Sawmill #1");
    EXPECT_EQ(Localizator::ToCapitalized("лесопилка #1"), "Лесопилка #1");
    // Later capitals stay as they are; the rest of the text is not lowered.
    EXPECT_EQ(Localizator::ToCapitalized("already Big"), "Already Big");
    EXPECT_EQ(Localizator::ToCapitalized(""), "");
}

TEST(TextCaseTest, FormatStringAppliesEachCaseTypeAndLeavesTitleCaseAlone) {
    const char* text = "hello wORLD, ёжик";
    EXPECT_EQ(Localizator::FormatString(text, CaseType::Normal), text);
    EXPECT_EQ(Localizator::FormatString(text, CaseType::TitleCase), text);
    EXPECT_EQ(Localizator::FormatString(text, CaseType::UpperCase), "HELLO WORLD, ЁЖИК");
    EXPECT_EQ(Localizator::FormatString(text, CaseType::LowerCase), "hello world, ёжик");
    // Only the h changes here, so "wORLD" keeps its odd case, unlike under LowerCase.
    EXPECT_EQ(Localizator::FormatString(text, CaseType::Capitalize), "Hello wORLD, ёжик");
}

TEST(TextCaseTest, LinebreakTurnsEveryBrTagIntoALineFeed) {
    EXPECT_EQ(Localizator::linebreak("one<br>two<br><br>three"), "one\ntwo\n\nthree");
    // The tag is matched by exact case, so a capital <BR> is left in the text.
    EXPECT_EQ(Localizator::linebreak("<BR> stays"), "<BR> stays");
}

}  // namespace
}  // namespace cv
