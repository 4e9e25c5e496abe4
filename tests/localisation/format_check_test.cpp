/*
 * Runs CheckFormatPattern over a table of composite format patterns and compares its verdict with
 * the expected one, telling a pattern that asks for too many arguments from one whose braces
 * cannot be read.
 */
#include "localisation/format_check.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

// Arguments is how many values the caller would supply, so the highest usable index is one less:
// with 10 arguments, {9} would be fine but {10} is missing.
struct PatternCase {
    const char* Pattern;
    std::size_t Arguments;
    FormatCheck Expected;
};

TEST(FormatCheckTest, TellsMissingArgumentsFromBrokenPatterns) {
    const PatternCase cases[] = {
        {"Found {0} items", 1, FormatCheck::Ok},
        {"no placeholders", 0, FormatCheck::Ok},
        {"{0:F2} of {1,-5} at {2,3:D2}", 3, FormatCheck::Ok},
        {"{{0}} and }} are escapes", 0, FormatCheck::Ok},
        {"{0:+#;-#;0}%", 1, FormatCheck::Ok},
        {"Found {2} items", 1, FormatCheck::MissingArgument},
        {"{0} {10}", 10, FormatCheck::MissingArgument},
        {"{name}", 1, FormatCheck::Malformed},
        {"{ 0}", 1, FormatCheck::Malformed},
        {"{0,}", 1, FormatCheck::Malformed},
        {"{0", 1, FormatCheck::Malformed},
        {"smile :}", 1, FormatCheck::Malformed},
        // A broken brace anywhere is the failure, even next to a missing argument.
        {"{5} {x}", 1, FormatCheck::Malformed},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(CheckFormatPattern(c.Pattern, c.Arguments), c.Expected) << c.Pattern;
    }
}

}  // namespace
}  // namespace cv
