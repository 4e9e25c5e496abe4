/*
 * Scans a pattern once from left to right, stepping over plain text and doubled braces and giving
 * the inside of each brace pair to ReadPlaceholder. A broken brace ends the scan at once, while a
 * missing argument is only noted, so Malformed outranks MissingArgument wherever the two stand.
 */
#include "localisation/format_check.h"

namespace cv {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The inside of one placeholder: index [, width] [: format], as Format() reads it. Sets the
// index; false when it is not a placeholder.
bool ReadPlaceholder(std::string_view body, std::size_t& index) {
    std::size_t p = 0;
    index = 0;
    if (p >= body.size() || !IsDigit(body[p])) return false;
    while (p < body.size() && IsDigit(body[p])) {
        // The index stops growing once it reaches 1000000, so a long run of digits cannot overflow
        // it; the rest are still consumed.
        if (index < 1000000) index = index * 10 + static_cast<std::size_t>(body[p] - '0');
        ++p;
    }
    if (p < body.size() && body[p] == ',') {
        ++p;
        if (p < body.size() && body[p] == '-') ++p;
        if (p >= body.size() || !IsDigit(body[p])) return false;
        while (p < body.size() && IsDigit(body[p])) ++p;
    }
    // Whatever follows the colon is accepted unread: "0,-5:N2" passes, while "0 " fails at the
    // space.
    return p == body.size() || body[p] == ':';
}

}  // namespace

FormatCheck CheckFormatPattern(std::string_view pattern, std::size_t argumentCount) {
    FormatCheck result = FormatCheck::Ok;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                i += 2;
                continue;
            }
            return FormatCheck::Malformed;
        }
        if (c != '{') {
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) return FormatCheck::Malformed;
        std::size_t index = 0;
        if (!ReadPlaceholder(pattern.substr(i + 1, close - i - 1), index)) return FormatCheck::Malformed;
        // Indices count from 0, so "{1}" with one argument is already missing.
        if (index >= argumentCount) result = FormatCheck::MissingArgument;
        i = close + 1;
    }
    return result;
}

}  // namespace cv
