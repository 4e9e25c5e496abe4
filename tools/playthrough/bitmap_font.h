#pragma once
// A tiny 5 x 7 bitmap font for the chart's labels: digits, capital letters (small letters are
// drawn as capitals) and the punctuation the labels use.
#include <string_view>

namespace cv::playthrough {

struct Glyph {
    // Seven rows from the top; in each, bit 4 is the leftmost of the five columns.
    unsigned char Rows[7];
};

// The glyph of a character; an unknown one draws as a box.
const Glyph& GlyphFor(char c);

inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;
inline constexpr int GlyphAdvance = 6;  // one blank column between characters

// Width in font pixels (before scaling) of a text.
inline int TextWidth(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * GlyphAdvance - 1;
}

}  // namespace cv::playthrough
