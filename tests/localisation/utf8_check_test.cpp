/*
 * Checks the strict UTF-8 test on single strings and then on whole tables of cells, where the
 * position of the first fault matters as much as finding it.
 */
#include "localisation/utf8_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cv {
namespace {

// firstBad is a byte offset from 0, pointing at the start of the faulty sequence; nullopt means
// the text is valid.
struct Utf8Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> firstBad;
};

TEST(Utf8CheckTest, FindsTheFirstByteThatIsNotStrictUtf8) {
    // In the last case six Cyrillic letters take 12 bytes and the space is byte 12, so the fault
    // is at 13. "\xE2\x82" and "A" are split because A is a hex digit.
    const Utf8Case cases[] = {
        {"ascii", "Sawmill #1", std::nullopt},
        {"empty", "", std::nullopt},
        {"cyrillic", "Лесопилка", std::nullopt},
        {"emoji", "cat \xF0\x9F\x90\xB1", std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBFkey", std::nullopt},
        {"highest code point", "\xF4\x8F\xBF\xBF", std::nullopt},
        {"latin-1", "Caf\xE9", 3},
        {"stray continuation", "a\x80", 1},
        {"cut off at the end", "ok\xD0", 2},
        {"cut off by another character", "\xE2\x82" "A", 0},
        {"overlong slash", "\xC0\xAF", 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"surrogate", "x\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"not a lead byte", "\xF8\x88\x80\x80\x80", 0},
        {"bad after good", "Привет \xFF", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstInvalidUtf8(c.text), c.firstBad);
    }
}

TEST(Utf8CheckTest, NamesTheFirstBadCellInReadingOrder) {
    EXPECT_FALSE(FirstInvalidUtf8Cell({{"key", "English"}, {"hello", "Привет"}, {}}));
    // Rows and columns count from 0. Going row by row meets row 1, column 2 first; going column by
    // column would give row 2, column 0.
    const auto bad = FirstInvalidUtf8Cell({{"key", "English"}, {"a", "ok", "\xFF"}, {"\xFF"}});
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->Row, 1u);
    EXPECT_EQ(bad->Column, 2u);
}

}  // namespace
}  // namespace cv
