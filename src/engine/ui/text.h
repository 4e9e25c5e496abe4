#pragma once
// A text label: rich text (see rich_text.h) laid out inside the node's rectangle with one of
// nine alignments, wrapped at the rectangle's width or not, with the lines that do not fit
// either shown beyond the rectangle or cut off.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_layout.h"

namespace cv {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    float FontSize() const { return fontSize; }
    void SetFontSize(float value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value) { verticalOverflow = value; }
    bool Wrap() const { return horizontalOverflow == HorizontalWrapMode::Wrap; }
    void SetWrap(bool value) { SetHorizontalOverflow(value ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow); }
    bool RichText() const { return richText; }
    void SetRichText(bool value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    // Readability over busy art: a dark rim and/or a drop shadow (drawn by the renderer).
    bool Outline() const { return outline; }
    void SetOutline(bool value) { outline = value; }
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(Color value) { outlineColor = value; }
    bool Shadow() const { return shadow; }
    void SetShadow(bool value) { shadow = value; }

    // The shown text without markup.
    std::string PlainText() const;
    const std::vector<RichSpan>& Spans() const;

    // Size the text needs: width unwrapped, height wrapped at the current rectangle width (when
    // wrapping).
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The layout at the current rectangle width (cached until the text, style or width changes).
    const TextLayoutResult& Layout() const;
    // Pieces that are shown (without the lines cut off by Truncate), offset for the alignment:
    // X, Y relative to the rectangle's top-left corner, y downwards.
    std::vector<TextPiece> PlacedPieces() const;

    void EmitDraw(UiDrawContext& context) override;

private:
    TextLayoutSettings Settings(float maxWidth, float boxWidth) const;
    // Lines of the layout that are shown, and how far down the alignment moves them.
    int ShownLines(float& offsetY) const;
    const TextLayoutResult& Unwrapped() const;
    void Invalidate();

    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    bool shadow = false;

    mutable std::vector<RichSpan> spans;
    mutable bool spansValid = false;
    mutable TextLayoutResult cachedLayout;
    mutable bool layoutValid = false;
    mutable float cachedMaxWidth = -1.0f;
    mutable float cachedBoxWidth = -1.0f;
    mutable const void* cachedMeasurer = nullptr;
    mutable TextAnchor cachedAlignment = TextAnchor::UpperLeft;
    mutable TextLayoutResult unwrapped;
    mutable bool unwrappedValid = false;
    mutable const void* unwrappedMeasurer = nullptr;
};

}  // namespace cv
