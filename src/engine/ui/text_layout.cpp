/*
 * Breaks styled spans into lines and gives each resulting piece a position, with y growing
 * downwards from the top. Spans are first cut into measured atoms, which are appended one by one
 * to an open line; closing a line trims it, fixes its height and moves its pieces to the result.
 * Horizontal alignment comes last, because it may need the widest line. A Layouter gathers its
 * state over one run and is not reset, so each layout needs a new one.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/draw/icon_metrics.h"
#include "engine/ui/text_measurer.h"

namespace cv {
namespace {

// The unit of line breaking: a wrap can fall before a Word or Icon atom, and only a word wider
// than the line is split further.
struct Atom {
    enum class Kind { Word, Space, Icon, Break };
    Kind type = Kind::Word;
    std::string text;
    float width = 0;
    float size = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;
};

bool SameStyle(const Atom& a, const TextPiece& p) {
    // Colours are compared only when both sides carry one, as the stored colour has no effect
    // otherwise.
    return !p.IsIcon && a.size == p.FontSize && a.bold == p.Bold && a.hasColor == p.HasColor &&
           (!a.hasColor || a.color == p.PieceColor);
}

std::size_t Utf8Next(std::string_view s, std::size_t i) {
    // Moves at least one byte, so callers' loops advance, then skips UTF-8 continuation bytes
    // (10xxxxxx). A two-byte character at 0 gives 2. The index must be inside the string.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

class Layouter {
public:
    Layouter(const TextLayoutSettings& settings, const TextMeasurer& measurer)
        : settings(settings), measurer(measurer) {}

    TextLayoutResult Run(const std::vector<RichSpan>& spans) {
        std::vector<Atom> atoms = MakeAtoms(spans);
        if (atoms.empty()) return result;
        for (const Atom& atom : atoms) Place(atom);
        EndLine();
        // Closes the last line even when it is empty, so text ending in a break gets a blank line
        // after it.
        Finish();
        return result;
    }

private:
    std::vector<Atom> MakeAtoms(const std::vector<RichSpan>& spans) const {
        std::vector<Atom> atoms;
        for (const RichSpan& span : spans) {
            Atom base;
            // An absolute span size wins over the scale; without one, font size 36 and scale 0.5
            // give 18.
            base.size = span.Size > 0 ? span.Size : settings.FontSize * span.SizeScale;
            base.bold = span.Bold || settings.Bold;
            base.hasColor = span.HasColor;
            base.color = span.SpanColor;
            if (span.Type == RichSpan::Kind::LineBreak) {
                base.type = Atom::Kind::Break;
                atoms.push_back(base);
                continue;
            }
            if (span.Type == RichSpan::Kind::Sprite) {
                base.type = Atom::Kind::Icon;
                base.text = span.Text;
                base.width = base.size * IconMetrics::Aspect(span.Text);
                atoms.push_back(base);
                continue;
            }
            const std::string_view text = span.Text;
            std::size_t i = 0;
            while (i < text.size()) {
                const bool space = text[i] == ' ' || text[i] == '\t';
                std::size_t j = i;
                while (j < text.size() && ((text[j] == ' ' || text[j] == '\t') == space)) ++j;
                Atom a = base;
                a.type = space ? Atom::Kind::Space : Atom::Kind::Word;
                a.text = std::string(text.substr(i, j - i));
                // Done before measuring, and needed by EndLine(), which trims only ' '.
                if (space) std::replace(a.text.begin(), a.text.end(), '\t', ' ');
                a.width = measurer.Width(a.text, a.size, a.bold);
                atoms.push_back(std::move(a));
                i = j;
            }
        }
        return atoms;
    }

    bool Wrapping() const { return settings.MaxWidth > 0.0f; }

    void Place(const Atom& atom) {
        switch (atom.type) {
            case Atom::Kind::Break:
                // Matters only if nothing was appended to the line: the blank line then takes its
                // height from the break's own size.
                lineSizeHint = atom.size;
                EndLine();
                return;
            case Atom::Kind::Space:
                // Spaces that start a wrapped line are swallowed by the break.
                if (wrappedLine && line.empty()) return;
                Append(atom);
                return;
            case Atom::Kind::Icon:
            case Atom::Kind::Word:
                // Requiring content keeps a too wide atom from leaving an empty line behind it.
                // With MaxWidth 100 and x at 70, an atom of 40 wraps, since 110 exceeds the limit.
                if (Wrapping() && contentWidth > 0.0f && x + atom.width > settings.MaxWidth + 1e-3f) {
                    EndLine();
                    wrappedLine = true;
                }
                if (atom.type == Atom::Kind::Word && Wrapping() && atom.width > settings.MaxWidth + 1e-3f) {
                    PlaceLongWord(atom);
                    return;
                }
                Append(atom);
                return;
        }
    }

    // A word wider than the whole line is broken between characters.
    void PlaceLongWord(const Atom& atom) {
        std::string_view rest = atom.text;
        while (!rest.empty()) {
            // One character is taken even if it is wider than the line, otherwise the loop would
            // never end.
            std::size_t cut = Utf8Next(rest, 0);
            while (cut < rest.size()) {
                const std::size_t next = Utf8Next(rest, cut);
                if (x + measurer.Width(rest.substr(0, next), atom.size, atom.bold) > settings.MaxWidth + 1e-3f) break;
                cut = next;
            }
            if (contentWidth > 0.0f && x + measurer.Width(rest.substr(0, cut), atom.size, atom.bold) >
                                           settings.MaxWidth + 1e-3f) {
                EndLine();
                wrappedLine = true;
                continue;
            }
            Atom part = atom;
            part.text = std::string(rest.substr(0, cut));
            part.width = measurer.Width(part.text, part.size, part.bold);
            Append(part);
            rest.remove_prefix(cut);
            // The last part leaves its line open, so following text continues behind it. At 30 per
            // character and MaxWidth 100, eight characters split into 3, 3 and 2, and the next
            // atom starts at 60.
            if (!rest.empty()) {
                EndLine();
                wrappedLine = true;
            }
        }
    }

    void Append(const Atom& atom) {
        const bool icon = atom.type == Atom::Kind::Icon;
        if (!icon && !line.empty() && SameStyle(atom, line.back())) {
            line.back().Text += atom.text;
            line.back().Width += atom.width;
        } else {
            TextPiece p;
            p.X = x;
            p.Width = atom.width;
            p.FontSize = atom.size;
            p.Bold = atom.bold;
            p.HasColor = atom.hasColor;
            p.PieceColor = atom.color;
            p.IsIcon = icon;
            p.Text = atom.text;
            line.push_back(std::move(p));
        }
        x += atom.width;
        // Spaces count only once something follows them. A word of 20, a space of 5 and another
        // word of 20 move contentWidth from 20 to 45; a final space leaves it at 45.
        if (atom.type != Atom::Kind::Space) contentWidth = x;
        lineHeight = std::max(lineHeight, measurer.LineHeight(atom.size) * settings.LineSpacing);
    }

    void EndLine() {
        // Trailing spaces take no room.
        while (!line.empty() && !line.back().IsIcon) {
            TextPiece& last = line.back();
            const std::size_t keep = last.Text.find_last_not_of(' ');
            // A piece made only of spaces goes entirely, and the loop then trims the one before
            // it. An icon stops the trimming.
            if (keep == std::string::npos) {
                line.pop_back();
                continue;
            }
            if (keep + 1 < last.Text.size()) {
                last.Text.resize(keep + 1);
                last.Width = measurer.Width(last.Text, last.FontSize, last.Bold);
            }
            break;
        }
        if (lineHeight <= 0.0f) {
            const float size = lineSizeHint > 0 ? lineSizeHint : settings.FontSize;
            lineHeight = measurer.LineHeight(size) * settings.LineSpacing;
        }
        const int index = static_cast<int>(result.LineHeights.size());
        for (TextPiece& p : line) {
            p.Line = index;
            const float own = measurer.LineHeight(p.FontSize);
            if (p.IsIcon) {
                p.Height = p.FontSize;
                // The icon is centred in the line height of its own size, and that band sits on
                // the line's bottom. With lineHeight 60, own 48 and size 40 it lands at y + 60 -
                // 48 + 4, so 16 below the line's top.
                p.Y = y + lineHeight - own + (own - p.FontSize) * 0.5f;
            } else {
                p.Height = own;
                p.Y = y + lineHeight - own;  // sizes share the line's bottom
            }
            result.Pieces.push_back(std::move(p));
        }
        result.LineWidths.push_back(contentWidth);
        result.LineHeights.push_back(lineHeight);
        y += lineHeight;
        line.clear();
        x = 0;
        contentWidth = 0;
        lineHeight = 0;
        lineSizeHint = 0;
        // Cleared here, so code that wraps must set the flag after calling EndLine(), not before.
        wrappedLine = false;
    }

    void Finish() {
        float widest = 0;
        for (float w : result.LineWidths) widest = std::max(widest, w);
        result.Width = widest;
        result.Height = y;
        // Without a box width, lines align against the widest one. In a box of 200, a centred line
        // of 120 moves right by 40, and one of 240 moves left by 20.
        const float box = settings.BoxWidth > 0 ? settings.BoxWidth : widest;
        const float fraction = HorizontalFraction(settings.Alignment);
        for (TextPiece& p : result.Pieces) {
            p.X += (box - result.LineWidths[static_cast<std::size_t>(p.Line)]) * fraction;
        }
    }

    // Held by reference, so both must outlive the run.
    const TextLayoutSettings& settings;
    const TextMeasurer& measurer;
    TextLayoutResult result;
    std::vector<TextPiece> line;
    float x = 0, y = 0, contentWidth = 0, lineHeight = 0, lineSizeHint = 0;
    bool wrappedLine = false;
};

}  // namespace

TextLayoutResult LayoutRichText(const std::vector<RichSpan>& spans, const TextLayoutSettings& settings,
                                const TextMeasurer& measurer) {
    return Layouter(settings, measurer).Run(spans);
}

}  // namespace cv
