/*
 * Builds layouts on a cache miss and hands out references to the cached ones. Each line is split
 * into runs by the face that provides their characters, and the runs are placed left to right from
 * SDL_ttf measurements. The line height and ascent of the primary face govern every line, whatever
 * fallback faces appear in it.
 */
#include "engine/render/text_shaper.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>

#include "engine/render/font_library.h"

namespace cv {
namespace {
// "<size>b|<text>" or "<size>r|<text>", built in `key` (which keeps its storage).
void BuildKey(std::string& key, std::string_view text, int pixelSize, bool bold) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), pixelSize);
    key.assign(digits, ec == std::errc() ? end : digits);
    key.append(bold ? "b|" : "r|");
    key.append(text);
}
}  // namespace

TextShaper::TextShaper(FontLibrary& fonts, std::size_t cachedLayouts)
    : fonts(fonts), cache(cachedLayouts, nullptr) {}

float TextShaper::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = fonts.Font(bold ? FontFace::Bold : FontFace::Regular, pixelSize);
    // Without a font the pixel size stands in for the line height, as it does in Build.
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize);
}

const ShapedText& TextShaper::Layout(std::string_view text, int pixelSize, bool bold) {
    // Clamped before the key is built, so sizes 0 and -5 share the layout of size 1.
    pixelSize = std::clamp(pixelSize, 1, FontLibrary::MaxPixelSize);
    BuildKey(key, text, pixelSize, bold);
    if (ShapedText* found = cache.Find(key)) return *found;
    return cache.Insert(key, Build(text, pixelSize, bold), 1);
}

ShapedText TextShaper::Build(std::string_view text, int pixelSize, bool bold) {
    ShapedText layout;
    layout.PixelSize = pixelSize;
    layout.Bold = bold;
    const FontFace primaryFace = bold ? FontFace::Bold : FontFace::Regular;
    TTF_Font* primary = fonts.Font(primaryFace, pixelSize);
    layout.LineHeight = primary ? static_cast<float>(TTF_FontLineSkip(primary)) : static_cast<float>(pixelSize);
    layout.Ascent = primary ? static_cast<float>(TTF_FontAscent(primary)) : static_cast<float>(pixelSize);
    // With no text font the layout has line metrics but no pieces, and its width and height stay
    // 0.
    if (!fonts.HasText()) return layout;

    const GlyphCoverage has = [this](FontFace face, char32_t c) { return fonts.Provides(face, c); };
    float lineTop = 0.0f;
    std::size_t start = 0;
    while (true) {
        // When no newline is left, find returns npos and the minimum makes the line run to the end
        // of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        float x = 0.0f;
        for (const FaceRun& run : SplitByFace(line, bold, has)) {
            ShapedPiece piece;
            piece.Face = run.Face;
            piece.Text = std::string(line.substr(run.Offset, run.Length));
            TTF_Font* font = fonts.Font(run.Face, pixelSize);
            // A run without a font is skipped before x advances, so it leaves no gap.
            if (!font) continue;
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(font, piece.Text.c_str(), &w, &h);
            if (run.Face == FontFace::Emoji) {
                // Emoji come as fixed-size bitmaps: scale them to the line.
                const float scale = layout.LineHeight / static_cast<float>(std::max(h, 1));
                piece.Width = static_cast<float>(w) * scale;
                piece.Height = layout.LineHeight;
                piece.Y = lineTop;
            } else {
                piece.Width = static_cast<float>(w);
                piece.Height = static_cast<float>(TTF_FontHeight(font));
                // Line the fallback's baseline up with the primary face's.
                piece.Y = lineTop + layout.Ascent - static_cast<float>(TTF_FontAscent(font));
            }
            piece.X = x;
            x += piece.Width;
            layout.Pieces.push_back(std::move(piece));
        }
        layout.Width = std::max(layout.Width, x);
        lineTop += layout.LineHeight;
        // A trailing newline still yields one more empty line, so "a\n" is two lines high, and
        // empty text is one.
        if (end >= text.size()) break;
        start = end + 1;
    }
    layout.Height = lineTop;
    return layout;
}

}  // namespace cv
