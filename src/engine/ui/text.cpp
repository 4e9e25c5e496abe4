/*
 * Keeps a label's parsed spans and its layouts in caches filled on demand, and turns them into
 * draw commands. Setters only mark caches stale; the next read parses the text, lays the spans out
 * against the node's rectangle and stores the result. Measuring, line cutting and drawing all read
 * those caches, which is why const getters write to mutable members.
 */
#include "engine/ui/text.h"

#include "engine/draw/ui_draw_context.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measurer.h"

namespace cv {

Text::Text() { color = Color::Black(); }

void Text::Invalidate() {
    // The spans survive this, since size, weight and spacing enter only through Settings(); a
    // setter that changes what the parser sees must clear spansValid as well.
    layoutValid = false;
    unwrappedValid = false;
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    spansValid = false;
    Invalidate();
}

void Text::SetFontSize(float value) {
    if (value == fontSize) return;
    fontSize = value;
    Invalidate();
}

void Text::SetBold(bool value) {
    if (value == bold) return;
    bold = value;
    Invalidate();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (value == horizontalOverflow) return;
    horizontalOverflow = value;
    Invalidate();
}

void Text::SetRichText(bool value) {
    if (value == richText) return;
    richText = value;
    spansValid = false;
    Invalidate();
}

void Text::SetLineSpacing(float value) {
    if (value == lineSpacing) return;
    lineSpacing = value;
    Invalidate();
}

const std::vector<RichSpan>& Text::Spans() const {
    if (!spansValid) {
        spans = ParseRichText(text, richText);
        spansValid = true;
    }
    return spans;
}

std::string Text::PlainText() const {
    std::string out;
    for (const RichSpan& span : Spans()) {
        if (span.Type == RichSpan::Kind::Text) out += span.Text;
        if (span.Type == RichSpan::Kind::LineBreak) out += '\n';
    }
    return out;
}

namespace {
float RectWidth(const Text& t) {
    const RectTransform* rt = t.GetRectTransform();
    return rt != nullptr ? rt->Size().x : 0.0f;
}
}  // namespace

TextLayoutSettings Text::Settings(float maxWidth, float boxWidth) const {
    TextLayoutSettings s;
    s.FontSize = fontSize;
    s.Bold = bold;
    s.MaxWidth = maxWidth;
    s.BoxWidth = boxWidth;
    s.LineSpacing = lineSpacing;
    s.Alignment = alignment;
    return s;
}

const TextLayoutResult& Text::Layout() const {
    const float width = RectWidth(*this);
    // A maximum of 0 turns wrapping off, so a wrapping label with no rectangle, or a zero-wide
    // one, is laid out unwrapped.
    const float maxWidth = Wrap() ? width : 0.0f;
    const TextMeasurer& measurer = TextMeasurer::Current();
    // Rectangle, current measurer and alignment can change without a call to Invalidate(), so they
    // are compared on each read; otherwise a resized label would keep its old line breaks.
    if (!layoutValid || cachedMaxWidth != maxWidth || cachedBoxWidth != width || cachedMeasurer != &measurer ||
        cachedAlignment != alignment) {
        cachedLayout = LayoutRichText(Spans(), Settings(maxWidth, width), measurer);
        cachedMaxWidth = maxWidth;
        cachedBoxWidth = width;
        cachedMeasurer = &measurer;
        cachedAlignment = alignment;
        layoutValid = true;
    }
    return cachedLayout;
}

const TextLayoutResult& Text::Unwrapped() const {
    const TextMeasurer& measurer = TextMeasurer::Current();
    // Alignment is not compared here: it only shifts pieces sideways, and callers read just Width
    // and Height.
    if (!unwrappedValid || unwrappedMeasurer != &measurer) {
        unwrapped = LayoutRichText(Spans(), Settings(0.0f, 0.0f), measurer);
        unwrappedMeasurer = &measurer;
        unwrappedValid = true;
    }
    return unwrapped;
}

float Text::PreferredWidth() const { return Unwrapped().Width; }

float Text::PreferredHeight() const { return Wrap() ? Layout().Height : Unwrapped().Height; }

int Text::ShownLines(float& offsetY) const {
    const TextLayoutResult& layout = Layout();
    const RectTransform* rt = GetRectTransform();
    const float boxHeight = rt != nullptr ? rt->Size().y : 0.0f;
    int shownLines = layout.LineCount();
    float blockHeight = layout.Height;
    // Truncate keeps whole lines from the top and stops at the first that does not fit; the small
    // margin absorbs float rounding. A box 100 high with three lines of 40 shows two.
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float used = 0.0f;
        shownLines = 0;
        for (float h : layout.LineHeights) {
            if (used + h > boxHeight + 1e-3f) break;
            used += h;
            ++shownLines;
        }
        blockHeight = used;
    }
    // For those two lines, middle alignment gives (100 - 80) * 0.5 = 10. Under Overflow all three
    // count, and (100 - 120) * 0.5 = -10 starts the block above the box.
    offsetY = (boxHeight - blockHeight) * VerticalFractionFromTop(alignment);
    return shownLines;
}

std::vector<TextPiece> Text::PlacedPieces() const {
    float offsetY = 0.0f;
    const int shownLines = ShownLines(offsetY);
    const TextLayoutResult& layout = Layout();
    std::vector<TextPiece> out;
    out.reserve(layout.Pieces.size());
    for (const TextPiece& p : layout.Pieces) {
        if (p.Line >= shownLines) continue;
        TextPiece placed = p;
        placed.Y += offsetY;
        out.push_back(std::move(placed));
    }
    return out;
}

void Text::EmitDraw(UiDrawContext& ctx) {
    const float alpha = color.a * ctx.Alpha;
    if (alpha <= 0.0f || text.empty()) return;
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->GetRect();
    const float scale = ctx.LocalToWindow.ScaleY();
    // The cached layout's pieces, placed as PlacedPieces() does, without copying them.
    float offsetY = 0.0f;
    const int shownLines = ShownLines(offsetY);
    for (const TextPiece& p : Layout().Pieces) {
        if (p.Line >= shownLines) continue;
        const float y = p.Y + offsetY;
        // Layout y runs down from the top, the rectangle's y runs up, so this finds the piece's
        // lower edge: with r.y 0, r.h 100, y 10 and height 40 it is 50.
        const Rect local{r.x + p.X, r.y + r.h - y - p.Height, p.Width, p.Height};
        const WindowBox box = ToWindowBox(ctx.LocalToWindow, local);
        if (p.IsIcon) {
            DrawIconCmd& icon = ctx.List->Commands.Add<DrawIconCmd>();
            icon.Icon.assign(p.Text);
            icon.X = box.X;
            icon.Y = box.Y;
            icon.W = box.W;
            icon.H = box.H;
            icon.Rotation = box.Rotation;
            // Neither the label's colour nor a span's reaches an icon, only the combined alpha.
            icon.Tint = Color::White().WithAlpha(alpha);
            icon.Source = node();
            continue;
        }
        // Runs of spaces only take room, they draw nothing.
        if (p.Text.find_first_not_of(' ') == std::string::npos) continue;
        DrawTextCmd& cmd = ctx.List->Commands.Add<DrawTextCmd>();
        cmd.Text.assign(p.Text);
        cmd.X = box.X;
        cmd.Y = box.Y;
        cmd.W = box.W;
        cmd.H = box.H;
        cmd.FontSize = p.FontSize * scale;
        cmd.Bold = p.Bold;
        Color c = p.HasColor ? p.PieceColor : color;
        // The label's color.a is already inside alpha, so uncoloured pieces use 1 here to avoid
        // applying it twice. With color.a 0.5 and ctx.Alpha 0.5 they get 0.25, and a piece whose
        // own alpha is 0.5 gets 0.125.
        c.a = (p.HasColor ? p.PieceColor.a : 1.0f) * alpha;
        cmd.TextColor = c;
        cmd.Outline = outline;
        cmd.OutlineColor = outlineColor.WithAlpha(outlineColor.a * alpha);
        cmd.Shadow = shadow;
        cmd.Rotation = box.Rotation;
        cmd.Source = node();
    }
}

}  // namespace cv
