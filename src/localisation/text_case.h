#pragma once
// Upper- and lower-casing of UTF-8 text for the letters of the languages the tables hold: Latin
// (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic. Other characters, and bytes that are
// not valid UTF-8, are copied unchanged, so a text is never cut inside a character. The rules
// are the same on every device (no culture-specific forms such as the Turkish dotted I).
#include <string>
#include <string_view>

namespace cv {

std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);
// The first character upper-cased, the rest as it is.
std::string UpperFirstCharacter(std::string_view text);
// The form keys are compared in when case is ignored.
inline std::string FoldKeyCase(std::string_view text) {
    return ToLowerText(text);
}

}  // namespace cv
