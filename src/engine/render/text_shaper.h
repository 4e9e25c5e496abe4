#pragma once
// Lays out one text (its lines split at '\n') into pieces drawn each with one font: measured
// with SDL_ttf metrics, emoji scaled to the line height. Layouts are cached by text, size and
// weight, so measuring the same label every frame is a lookup.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/font_face.h"
#include "engine/render/lru_cache.h"

namespace cv {

class FontLibrary;

struct ShapedPiece {
    FontFace Face = FontFace::Regular;
    std::string Text;
    float X = 0.0f;  // from the left of the layout, in pixels
    float Y = 0.0f;  // top of the piece from the top of the layout
    float Width = 0.0f;
    float Height = 0.0f;
};

struct ShapedText {
    std::vector<ShapedPiece> Pieces;
    float Width = 0.0f;
    float Height = 0.0f;      // all lines
    float LineHeight = 0.0f;  // one line of the primary face
    float Ascent = 0.0f;      // baseline of the first line from the top
    int PixelSize = 0;
    bool Bold = false;
};

class TextShaper {
public:
    explicit TextShaper(FontLibrary& fonts, std::size_t cachedLayouts = 4096);

    const ShapedText& Layout(std::string_view text, int pixelSize, bool bold);
    Vec2 Measure(std::string_view text, int pixelSize, bool bold) {
        const ShapedText& layout = Layout(text, pixelSize, bold);
        return {layout.Width, layout.Height};
    }
    float LineHeight(int pixelSize, bool bold);

    std::size_t CacheHits() const { return cache.Hits(); }
    std::size_t CacheMisses() const { return cache.Misses(); }

private:
    ShapedText Build(std::string_view text, int pixelSize, bool bold);

    FontLibrary& fonts;
    LruCache<ShapedText> cache;
    std::string key;  // the cache key is built here, so a lookup allocates nothing
};

}  // namespace cv
