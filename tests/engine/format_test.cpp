// Numbered placeholders and the number formats the game's texts use.
#include <gtest/gtest.h>

#include <string>

#include "common/format.h"

namespace cv {
namespace {

TEST(FormatTest, PlaceholdersTakeTheirArguments) {
    EXPECT_EQ(Format("Rank {0}", 3), "Rank 3");
    EXPECT_EQ(Format("{0}/{1}", 2, 5), "2/5");
    EXPECT_EQ(Format("{1} before {0}", "a", "b"), "b before a");
    EXPECT_EQ(Format("{0}{0}", "x"), "xx");
    EXPECT_EQ(Format("The {0} produce more resources", std::string("sawmills")), "The sawmills produce more resources");
    EXPECT_EQ(Format("{0}: {1}s", "Building", 95), "Building: 95s");
    EXPECT_EQ(Format("{0} {1} {2}", true, 'c', -7L), "True c -7");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
}

TEST(FormatTest, BracesAndBadPlaceholdersNeverBreak) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"{{0}} is {0}", "{0} is 7"},
        {"}} and {{", "} and {"},
        {"{1} missing", "{1} missing"},
        {"{5:F2}", "{5:F2}"},
        {"{x}", "{x}"},
        {"{}", "{}"},
        {"{0 }", "{0 }"},
        {"open {0", "open {0"},
        {"stray } brace", "stray } brace"},
        {"{0,}", "{0,}"},
        {"{-1}", "{-1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, 7), c.expected) << c.pattern;
}

TEST(FormatTest, NumberFormats) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"{0:F0}", 2.5, "3"},          // halves away from zero
        {"{0:F0}", -2.5, "-3"},
        {"{0:F0}", 0.4, "0"},
        {"{0:F0}", -0.4, "0"},         // no "-0"
        {"{0:F0}", 1234567.0, "1234567"},
        {"{0:F2}", 1.2345, "1.23"},
        {"{0:F2}", 0.125, "0.13"},     // an exact half in binary
        {"{0:F2}", 2.675, "2.67"},     // really 2.67499999...
        {"{0:F2}", 999.999, "1000.00"},
        {"{0:F2}", 5, "5.00"},
        {"{0:F1}", -0.05, "-0.1"},
        {"{0:D2}", 5, "05"},
        {"{0:D2}", 123, "123"},
        {"{0:D2}", -3, "-03"},
        {"{0:D3}", 7.6, "008"},        // a float is rounded first
        {"{0:+#;-#;0}%", 25, "+25%"},
        {"{0:+#;-#;0}%", -20, "-20%"},
        {"{0:+#;-#;0}%", 0, "0%"},
        {"{0:+#;-#;0}", 0.4, "0"},     // rounds to zero: the zero section
        {"{0:+#;-#;0}", 19.5, "+20"},
        {"{0:N0}", 1234567.0, "1,234,567"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:P0}", 0.25, "25 %"},
        {"{0:0.0#}", 3.14159, "3.14"},
        {"{0:0.0#}", 3.0, "3.0"},
        {"{0:#,##0}", 98765.0, "98,765"},
        {"{0:00}", 7, "07"},
        {"{0:'x'0}", 4, "x4"},
        {"{0:#}", 0, ""},
        {"{0,5}", 42, "   42"},
        {"{0,-5}|", 42, "42   |"},
        {"{0,6:F1}", 3.14159, "   3.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.value), c.expected) << c.pattern << " of " << c.value;
}

TEST(FormatTest, IntegersKeepEveryDigit) {
    EXPECT_EQ(Format("{0}", 9007199254740993LL), "9007199254740993");
    EXPECT_EQ(Format("{0:D2}", 9007199254740993LL), "9007199254740993");
    EXPECT_EQ(Format("{0:D20}", -1LL), "-00000000000000000001");
    EXPECT_EQ(Format("{0}", 18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(Format("{0:X4}", 255), "00FF");
    EXPECT_EQ(Format("{0:F1}", 12), "12.0");
}

TEST(FormatTest, GeneralFormOfFloatsIsTheShortestThatReadsBack) {
    struct Case {
        double value;
        bool asFloat;
        const char* expected;
    };
    const Case cases[] = {
        {2.5, false, "2.5"},   {3.0, false, "3"},       {0.1, false, "0.1"},
        {0.1, true, "0.1"},    // a float 0.1 is not printed with its double digits
        {1.0 / 3.0, true, "0.33333334"},
        {-1500.25, false, "-1500.25"},
        {123456789.0, false, "123456789"},
        {1e15, false, "1E+15"},
        {1.5e-7, false, "1.5E-07"},
        {0.00012, false, "0.00012"},
        {0.0, false, "0"},
    };
    for (const Case& c : cases) {
        const std::string text = c.asFloat ? Format("{0}", static_cast<float>(c.value)) : Format("{0}", c.value);
        EXPECT_EQ(text, c.expected) << c.value;
    }
    EXPECT_EQ(FormatNumber(2.0, ""), "2");
    EXPECT_EQ(FormatNumber(1.005, "F2"), "1.00");  // 1.00499999999999989...
    EXPECT_EQ(FormatNumber(std::int64_t{42}, "D4"), "0042");
}

TEST(FormatTest, StringsIgnoreFormats) {
    EXPECT_EQ(Format("{0:F2}", "text"), "text");
    EXPECT_EQ(Format("{0,6}", "ab"), "    ab");
    EXPECT_EQ(Format("{0,-4}|", "Жи"), "Жи  |") << "widths count characters";
}

}  // namespace
}  // namespace cv
