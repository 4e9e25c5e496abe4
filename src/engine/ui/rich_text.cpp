/*
 * Splits marked-up text into a flat list of styled spans in a single pass from left to right.
 * ParseRichText collects plain characters until it meets a line break or a tag, hands them to
 * Builder with the style in force, and lets ApplyTag change that style or add a sprite or break.
 * Style holds the open tags as stacks, so closing one brings back the style around it. A tag that
 * ApplyTag refuses goes back into the plain text.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "common/compat/charconv.h"

namespace cv {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because tolower is undefined for negative char values, which bytes
    // outside ASCII can have.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // Removes one pair of matching quotes; a lone or mismatched quote stays in the value.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Gives no value for an empty, malformed or unknown colour, which makes ApplyTag refuse the whole
// tag.
std::optional<Color> ParseColorValue(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        const std::string text(value);
        Color c;
        if (Color::FromHex(text.c_str(), c)) return c;
        return std::nullopt;
    }
    struct Named {
        const char* name;
        std::uint32_t rgb;
    };
    static constexpr Named names[] = {{"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},
                                      {"green", 0x00FF00}, {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
                                      {"orange", 0xFF8000}, {"purple", 0xA020F0}};
    const std::string lower = Lower(value);
    for (const Named& n : names) {
        if (lower == n.name) return Color::Rgb(n.rgb);
    }
    return std::nullopt;
}

bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    if (s.empty()) return false;
    // from_chars does not accept a leading plus sign.
    if (s.front() == '+') s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [ptr, ec] = compat::from_chars(s.data(), end, out);
    // The whole value has to be a number, so "12px" fails.
    return ec == std::errc() && ptr == end;
}

// The value of `name=...` inside a tag body (after the tag's own name), or none.
std::optional<std::string_view> Attribute(std::string_view body, std::string_view name) {
    // The search runs on a lower-case copy, while the value is cut from `body`. Both have the same
    // length, so positions match and the value keeps its case. `name` must be given in lower case.
    const std::string lower = Lower(body);
    std::size_t pos = 0;
    while ((pos = lower.find(name, pos)) != std::string::npos) {
        // The name must start the body or follow a space; searching for "name" thus passes over
        // "filename=x".
        const bool startOk = pos == 0 || std::isspace(static_cast<unsigned char>(lower[pos - 1]));
        std::size_t eq = pos + name.size();
        while (eq < lower.size() && lower[eq] == ' ') ++eq;
        if (startOk && eq < lower.size() && lower[eq] == '=') {
            std::size_t v = eq + 1;
            while (v < body.size() && body[v] == ' ') ++v;
            if (v < body.size() && (body[v] == '"' || body[v] == '\'')) {
                const std::size_t close = body.find(body[v], v + 1);
                // A quote that is not closed yields no value, so the tag stays visible as text.
                if (close == std::string_view::npos) return std::nullopt;
                return body.substr(v + 1, close - v - 1);
            }
            std::size_t e = v;
            while (e < body.size() && body[e] != ' ') ++e;
            return body.substr(v, e - v);
        }
        pos += name.size();
    }
    return std::nullopt;
}

// The styles open at the current position. Bold needs just a count, while colours and sizes are
// stacks whose last entry applies.
struct Style {
    int boldDepth = 0;
    std::vector<Color> colors;
    // Either an absolute size with scale 1, or size 0 with a relative scale.
    struct SizeEntry {
        float size;
        float scale;
    };
    std::vector<SizeEntry> sizes;
};

class Builder {
public:
    explicit Builder(std::vector<RichSpan>& out) : out(out) {}

    // Appends to the last span if that is text of the same style. This rejoins text cut by a
    // refused tag, a carriage return or an empty pair such as "<b></b>"; a sprite or line break in
    // between keeps the spans apart. Colours are compared only when the new span has one.
    void Text(std::string_view text, const Style& style) {
        if (text.empty()) return;
        RichSpan span = Make(RichSpan::Kind::Text, style);
        if (!out.empty()) {
            RichSpan& last = out.back();
            if (last.Type == RichSpan::Kind::Text && last.Bold == span.Bold && last.HasColor == span.HasColor &&
                (!span.HasColor || last.SpanColor == span.SpanColor) && last.Size == span.Size &&
                last.SizeScale == span.SizeScale) {
                last.Text.append(text);
                return;
            }
        }
        span.Text = std::string(text);
        out.push_back(std::move(span));
    }
    void Sprite(std::string_view id, const Style& style) {
        RichSpan span = Make(RichSpan::Kind::Sprite, style);
        span.Text = std::string(id);
        out.push_back(std::move(span));
    }
    void LineBreak(const Style& style) { out.push_back(Make(RichSpan::Kind::LineBreak, style)); }

private:
    static RichSpan Make(RichSpan::Kind kind, const Style& style) {
        RichSpan span;
        span.Type = kind;
        span.Bold = style.boldDepth > 0;
        if (!style.colors.empty()) {
            span.HasColor = true;
            span.SpanColor = style.colors.back();
        }
        // Nested sizes do not multiply: 50% inside size 40 gives size 0 and scale 0.5, which is
        // half of the text's own size and not 20.
        if (!style.sizes.empty()) {
            span.Size = style.sizes.back().size;
            span.SizeScale = style.sizes.back().scale;
        }
        return span;
    }
    std::vector<RichSpan>& out;
};

// Applies a tag body; false when it is not a tag we know (the caller keeps it as text).
bool ApplyTag(std::string_view body, Style& style, Builder& builder) {
    // Splits the body into a lower-case name, ending at the first '=' or space, and the rest,
    // which keeps that character. For "size=24" these are "size" and "=24". Most names demand an
    // exact form of the rest, so "b x" is refused. The refusing paths leave style and builder as
    // they were.
    const std::string_view trimmed = Trim(body);
    if (trimmed.empty()) return false;
    std::size_t nameEnd = 0;
    while (nameEnd < trimmed.size() && trimmed[nameEnd] != '=' && trimmed[nameEnd] != ' ') ++nameEnd;
    const std::string name = Lower(trimmed.substr(0, nameEnd));
    const std::string_view rest = trimmed.substr(nameEnd);

    if (name == "b" && rest.empty()) {
        ++style.boldDepth;
        return true;
    }
    if (name == "/b" && rest.empty()) {
        // The guard keeps a surplus closing tag from driving the count below zero, which would
        // swallow a later opening tag.
        if (style.boldDepth > 0) --style.boldDepth;
        return true;
    }
    if (name == "/color" && rest.empty()) {
        if (!style.colors.empty()) style.colors.pop_back();
        return true;
    }
    if (name == "/size" && rest.empty()) {
        if (!style.sizes.empty()) style.sizes.pop_back();
        return true;
    }
    if ((name == "br" || name == "br/") && Trim(rest).empty()) {
        builder.LineBreak(style);
        return true;
    }
    if (name == "color" && !rest.empty() && rest.front() == '=') {
        const auto c = ParseColorValue(rest.substr(1));
        if (!c) return false;
        style.colors.push_back(*c);
        return true;
    }
    if (name == "size" && !rest.empty() && rest.front() == '=') {
        std::string_view value = Unquote(rest.substr(1));
        bool percent = false;
        if (!value.empty() && value.back() == '%') {
            percent = true;
            value.remove_suffix(1);
        }
        float number = 0;
        // Zero and negative sizes are refused, since 0 in a span stands for no absolute size.
        if (!ParseFloat(value, number) || number <= 0) return false;
        // "50%" becomes size 0 with scale 0.5; "24" becomes size 24 with scale 1.
        style.sizes.push_back(percent ? Style::SizeEntry{0.0f, number / 100.0f} : Style::SizeEntry{number, 1.0f});
        return true;
    }
    if (name == "sprite") {
        std::optional<std::string_view> id;
        if (!rest.empty() && rest.front() == '=') {
            // <sprite="id"> or <sprite=id>
            id = Unquote(rest.substr(1));
        } else {
            id = Attribute(rest, "name");
        }
        // A sprite without an id is kept as text.
        if (!id || id->empty()) return false;
        builder.Sprite(*id, style);
        return true;
    }
    return false;
}

}  // namespace

std::vector<RichSpan> ParseRichText(std::string_view text, bool richText) {
    std::vector<RichSpan> out;
    Builder builder(out);
    Style style;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    // Emits the plain text from plainStart up to `end` in the current style. It must run before
    // that style changes, or text in front of a tag would take on the tag's look.
    auto flush = [&](std::size_t end) {
        if (end > plainStart) builder.Text(text.substr(plainStart, end - plainStart), style);
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            // The break carries the style in force. Open tags are not closed by it and go on into
            // the next line.
            builder.LineBreak(style);
            plainStart = ++i;
            continue;
        }
        // Carriage returns are dropped, so "\r\n" gives one break.
        if (c == '\r') {
            flush(i);
            plainStart = ++i;
            continue;
        }
        if (c == '<' && richText) {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // A '<' counts as a tag start only if a '>' comes before the next '<'. In "a < b
            // <b>c</b>" the first one stays as text and the second opens a tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                flush(i);
                Style before = style;
                if (ApplyTag(text.substr(i + 1, close - i - 1), style, builder)) {
                    plainStart = close + 1;
                } else {
                    style = before;
                    // Restarting at the '<' puts the refused tag, brackets included, into the next
                    // flush, and the scan goes on behind it.
                    plainStart = i;  // stays as text
                }
                i = close + 1;
                continue;
            }
        }
        ++i;
    }
    flush(text.size());
    return out;
}

// Runs the full parser, so an unknown tag that is displayed as text also stays in the result.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichSpan& span : ParseRichText(text)) {
        if (span.Type == RichSpan::Kind::Text) out += span.Text;
        if (span.Type == RichSpan::Kind::LineBreak) out += '\n';
    }
    return out;
}

}  // namespace cv
