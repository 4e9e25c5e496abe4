#pragma once
// Lays out parsed rich text: words wrapped at spaces to a maximum width, lines stacked from the
// top, each line aligned within a box width. Runs of one style on one line come out as one
// piece; inline icons as their own pieces (as wide as their size times their aspect ratio).
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_anchor.h"

namespace cv {

class TextMeasurer;

struct TextLayoutSettings {
    float FontSize = 36.0f;
    bool Bold = false;            // the whole text bold (spans may add bold)
    float MaxWidth = 0.0f;        // wrap width; 0 or less: no wrapping
    float BoxWidth = 0.0f;        // lines are aligned within this width
    float LineSpacing = 1.0f;     // multiplies each line's height
    TextAnchor Alignment = TextAnchor::UpperLeft;  // only its horizontal part is used here
};

struct TextPiece {
    float X = 0, Y = 0;          // top-left, relative to the block's top-left, y downwards
    float Width = 0, Height = 0;
    float FontSize = 0;
    bool Bold = false;
    bool HasColor = false;
    Color PieceColor;
    bool IsIcon = false;
    std::string Text;            // the text, or the icon id
    int Line = 0;
};

struct TextLayoutResult {
    std::vector<TextPiece> Pieces;
    std::vector<float> LineWidths;
    std::vector<float> LineHeights;
    float Width = 0;   // the widest line
    float Height = 0;  // the sum of the line heights
    int LineCount() const { return static_cast<int>(LineHeights.size()); }
};

TextLayoutResult LayoutRichText(const std::vector<RichSpan>& spans, const TextLayoutSettings& settings,
                                const TextMeasurer& measurer);

}  // namespace cv
