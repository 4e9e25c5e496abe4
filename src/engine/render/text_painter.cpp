#include "engine/render/text_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font_library.h"

namespace cv {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, TextShaper& shaper, TextureCache& textures)
    : renderer(renderer), fonts(fonts), shaper(shaper), textures(textures) {}

const CachedTexture* TextPainter::Emoji(std::string_view emoji) {
    std::string key = "e|";
    key.append(emoji);
    if (const CachedTexture* found = textures.Find(key)) return found;
    TTF_Font* font = fonts.Font(FontFace::Emoji, FontLibrary::EmojiNativeHeight);
    if (!font || emoji.empty()) return nullptr;
    const std::string text(emoji);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    const CachedTexture* made = textures.Add(key, surface, true);
    SDL_FreeSurface(surface);
    return made;
}

const CachedTexture* TextPainter::PieceTexture(const ShapedPiece& piece, int pixelSize) {
    if (piece.Face == FontFace::Emoji) return Emoji(piece.Text);
    std::string key = "t|" + std::to_string(static_cast<int>(piece.Face)) + "|" + std::to_string(pixelSize) + "|";
    key += piece.Text;
    if (const CachedTexture* found = textures.Find(key)) return found;
    TTF_Font* font = fonts.Font(piece.Face, pixelSize);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, piece.Text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    // Linear filtering for the times a raster is drawn a little larger or smaller.
    const CachedTexture* made = textures.Add(key, surface, true);
    SDL_FreeSurface(surface);
    return made;
}

int TextPainter::RasterSize(float pixelSize) {
    const int exact = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, FontLibrary::MaxPixelSize);
    const int step = exact <= 32 ? 1 : exact <= 64 ? 2 : exact <= 128 ? 4 : 8;
    return std::clamp((exact + step / 2) / step * step, 1, FontLibrary::MaxPixelSize);
}

void TextPainter::Draw(std::string_view text, Vec2 topLeft, const TextPaintStyle& style) {
    if (!renderer || text.empty() || style.Tint.a <= 0.0f) return;
    const ShapedText& layout = shaper.Layout(text, style.PixelSize, style.Bold);
    for (const ShapedPiece& piece : layout.Pieces) {
        if (piece.Text.find_first_not_of(" \t") == std::string::npos) continue;  // blanks draw nothing
        const CachedTexture* texture = PieceTexture(piece, layout.PixelSize);
        if (!texture || !texture->Texture) continue;
        const bool emoji = piece.Face == FontFace::Emoji;
        if (emoji) {
            SDL_SetTextureColorMod(texture->Texture, 255, 255, 255);
        } else {
            SDL_SetTextureColorMod(texture->Texture, Channel(style.Tint.r), Channel(style.Tint.g),
                                   Channel(style.Tint.b));
        }
        SDL_SetTextureAlphaMod(texture->Texture, Channel(style.Tint.a));
        const float k = style.Scale;
        SDL_FRect dst{topLeft.x + piece.X * k, topLeft.y + piece.Y * k,
                      (emoji ? piece.Width : static_cast<float>(texture->Width)) * k,
                      (emoji ? piece.Height : static_cast<float>(texture->Height)) * k};
        if (!emoji && k == 1.0f && style.Rotation == 0.0f) {
            // Unscaled glyphs on whole pixels stay sharp under linear filtering.
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        if (style.Rotation == 0.0f) {
            SDL_RenderCopyF(renderer, texture->Texture, nullptr, &dst);
        } else {
            const SDL_FPoint centre{style.Pivot.x - dst.x, style.Pivot.y - dst.y};
            SDL_RenderCopyExF(renderer, texture->Texture, nullptr, &dst, style.Rotation, &centre, SDL_FLIP_NONE);
        }
    }
}

}  // namespace cv
