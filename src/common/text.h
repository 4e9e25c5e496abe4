#pragma once
// Small text helpers shared by every library: ASCII case folding (identifiers, header names,
// URL schemes: never the player's text) and UTF-8 encoding of one code point.
#include <string>
#include <string_view>

namespace cv {

std::string AsciiLower(std::string_view text);
bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b);
// Appends the code point as UTF-8; a surrogate or a value past U+10FFFF appends `replacement`.
void AppendUtf8(std::string& out, char32_t code, char replacement = '?');

}  // namespace cv
