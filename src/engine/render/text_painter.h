#pragma once
// Draws laid-out text with SDL: each piece is a cached white texture tinted by colour mod, so
// one texture serves every colour; emoji pieces keep their own colours and only fade.
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/render/text_shaper.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace cv {

class FontLibrary;

struct TextPaintStyle {
    int PixelSize = 16;     // the size the glyphs are rasterised at
    float Scale = 1.0f;     // drawn this much larger (animated sizes reuse nearby rasters)
    bool Bold = false;
    Color Tint;
    float Rotation = 0.0f;  // degrees clockwise about `pivot`
    Vec2 Pivot;             // in window pixels
};

class TextPainter {
public:
    TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, TextShaper& shaper, TextureCache& textures);

    // The size to rasterise a text of `pixelSize` at: exact for small text, in coarser steps
    // above, so a label whose size is animated reuses a few textures instead of one per frame.
    static int RasterSize(float pixelSize);

    // Draws the text with its layout's top-left corner at `topLeft`.
    void Draw(std::string_view text, Vec2 topLeft, const TextPaintStyle& style);
    // Draws the rim of the text placed as Draw places it: its letters stamped `rim` pixels away
    // in eight directions, each stamp at `opacity`, as one cached mask per piece tinted by
    // style.Tint's colour (and faded by its alpha). Emoji pieces stamp themselves.
    void DrawOutline(std::string_view text, Vec2 topLeft, const TextPaintStyle& style, int rim, float opacity);
    // The colour emoji bitmap for an emoji string at its native size (nullptr without the font).
    const CachedTexture* Emoji(std::string_view emoji);

private:
    const CachedTexture* PieceTexture(const ShapedPiece& piece, int pixelSize);
    const CachedTexture* OutlineTexture(const ShapedPiece& piece, int pixelSize, float step, float opacity);
    // Copies the texture into `dst` (window pixels), turned by the style's rotation.
    void Blit(SDL_Texture* texture, const SDL_FRect& dst, const TextPaintStyle& style);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    TextShaper& shaper;
    TextureCache& textures;
    std::string key;  // cache keys are built here, so looking a texture up allocates nothing
};

}  // namespace cv
