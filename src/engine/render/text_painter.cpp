/*
 * Turns shaped text into textured quads on an SDL renderer. Draw asks the shaper for a layout,
 * gets a texture for each piece from the cache or rasterises it on a miss, then sets tint and
 * alpha and copies it. DrawOutline walks the same layout but uses masks widened by the rim, placed
 * so that they surround the letters Draw puts down. All three kinds of texture share one cache and
 * one key buffer, kept apart by the prefixes e, t and o.
 */
#include "engine/render/text_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/outline_mask.h"

namespace cv {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Appends "<n>|" without a temporary string.
void AppendNumber(std::string& out, int n) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), n);
    // A 32-bit int takes at most 11 characters, so the buffer suffices; on an error only the
    // separator is appended.
    out.append(digits, ec == std::errc() ? end : digits);
    out += '|';
}

// Rim steps are kept to 1/64 of a raster pixel, so a few masks serve every scale.
float QuantisedStep(float step) { return static_cast<float>(std::lround(step * 64.0f)) / 64.0f; }

constexpr int OutlineDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, TextShaper& shaper, TextureCache& textures)
    : renderer(renderer), fonts(fonts), shaper(shaper), textures(textures) {}

const CachedTexture* TextPainter::Emoji(std::string_view emoji) {
    // The member key must stay untouched from here to Add, which stores the new texture under it.
    key.assign("e|");
    key.append(emoji);
    if (const CachedTexture* found = textures.Find(key)) return found;
    TTF_Font* font = fonts.Font(FontFace::Emoji, FontLibrary::EmojiNativeHeight);
    if (!font || emoji.empty()) return nullptr;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string text(emoji);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    const CachedTexture* made = textures.Add(key, surface, true);
    // The surface remains this function's to free, whatever Add returned.
    SDL_FreeSurface(surface);
    return made;
}

const CachedTexture* TextPainter::PieceTexture(const ShapedPiece& piece, int pixelSize) {
    // The pixel size is dropped here: an emoji has one native-size texture for every text size,
    // and Draw scales it.
    if (piece.Face == FontFace::Emoji) return Emoji(piece.Text);
    key.assign("t|");
    AppendNumber(key, static_cast<int>(piece.Face));
    AppendNumber(key, pixelSize);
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
    // Steps widen with size: 33 becomes 34, 101 becomes 100 and 150 becomes 152. Adding half a
    // step before the integer division rounds to the nearest multiple, with ties going up.
    const int step = exact <= 32 ? 1 : exact <= 64 ? 2 : exact <= 128 ? 4 : 8;
    // Clamped again because rounding up to a multiple can pass the maximum.
    return std::clamp((exact + step / 2) / step * step, 1, FontLibrary::MaxPixelSize);
}

void TextPainter::Blit(SDL_Texture* texture, const SDL_FRect& dst, const TextPaintStyle& style) {
    if (style.Rotation == 0.0f) {
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    } else {
        // SDL takes the rotation centre relative to the corner of dst. Subtracting that corner
        // makes every piece turn about the same window point, so a rotated text stays in one line.
        const SDL_FPoint centre{style.Pivot.x - dst.x, style.Pivot.y - dst.y};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, style.Rotation, &centre, SDL_FLIP_NONE);
    }
}

void TextPainter::Draw(std::string_view text, Vec2 topLeft, const TextPaintStyle& style) {
    if (!renderer || text.empty() || style.Tint.a <= 0.0f) return;
    const ShapedText& layout = shaper.Layout(text, style.PixelSize, style.Bold);
    for (const ShapedPiece& piece : layout.Pieces) {
        if (piece.Text.find_first_not_of(" \t") == std::string::npos) continue;  // blanks draw nothing
        // The layout's own size is used, since the shaper may have clamped the requested one.
        const CachedTexture* texture = PieceTexture(piece, layout.PixelSize);
        if (!texture || !texture->Texture) continue;
        const bool emoji = piece.Face == FontFace::Emoji;
        if (emoji) {
            // SDL keeps colour and alpha mods on the texture, and cached textures are shared
            // between draws, so both are set before each copy.
            SDL_SetTextureColorMod(texture->Texture, 255, 255, 255);
        } else {
            SDL_SetTextureColorMod(texture->Texture, Channel(style.Tint.r), Channel(style.Tint.g),
                                   Channel(style.Tint.b));
        }
        SDL_SetTextureAlphaMod(texture->Texture, Channel(style.Tint.a));
        const float k = style.Scale;
        // An emoji bitmap is at native size, so its quad comes from the measured piece. Other
        // pieces use the texture's real size, which maps one texel to one pixel at scale 1.
        SDL_FRect dst{topLeft.x + piece.X * k, topLeft.y + piece.Y * k,
                      (emoji ? piece.Width : static_cast<float>(texture->Width)) * k,
                      (emoji ? piece.Height : static_cast<float>(texture->Height)) * k};
        if (!emoji && k == 1.0f && style.Rotation == 0.0f) {
            // Unscaled glyphs on whole pixels stay sharp under linear filtering.
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        Blit(texture->Texture, dst, style);
    }
}

// Renders the piece in white, extracts its alpha as coverage, lets BuildOutlineMask spread that by
// the step, and stores the result as a white texture. Step and opacity are baked into the mask and
// so belong in the key; the tint is applied at draw time and does not.
const CachedTexture* TextPainter::OutlineTexture(const ShapedPiece& piece, int pixelSize, float step, float opacity) {
    // Opacity is reduced to 0..255 before use, and the mask is built from this rounded value, so
    // equal keys mean equal masks.
    const int alpha = Channel(opacity);
    key.assign("o|");
    AppendNumber(key, static_cast<int>(piece.Face));
    AppendNumber(key, pixelSize);
    AppendNumber(key, static_cast<int>(std::lround(step * 64.0f)));
    AppendNumber(key, alpha);
    key += piece.Text;
    if (const CachedTexture* found = textures.Find(key)) return found;
    TTF_Font* font = fonts.Font(piece.Face, pixelSize);
    if (!font) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.Text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // A known format puts alpha in the top eight bits of each 32-bit pixel, where the loop below
    // reads it.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!glyphs) return nullptr;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(glyphs->w) * static_cast<std::size_t>(glyphs->h));
    SDL_LockSurface(glyphs);
    for (int y = 0; y < glyphs->h; ++y) {
        // Rows are stepped by pitch, in bytes, as a surface row may be padded; coverage is packed,
        // so its stride is the plain width.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphs->w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(glyphs);
    OutlineMask mask;
    BuildOutlineMask(coverage.data(), glyphs->w, glyphs->h, glyphs->w, step, static_cast<float>(alpha) / 255.0f, mask);
    SDL_FreeSurface(glyphs);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, mask.Width, mask.Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.Height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < mask.Width; ++x) {
            const Uint32 a = mask.Coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.Width) +
                                           static_cast<std::size_t>(x)];
            // Colour stays white even where alpha is 0, so linear filtering does not pull dark
            // fringes into the edge.
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(surface);
    const CachedTexture* made = textures.Add(key, surface, true);
    SDL_FreeSurface(surface);
    return made;
}

void TextPainter::DrawOutline(std::string_view text, Vec2 topLeft, const TextPaintStyle& style, int rim,
                              float opacity) {
    const float k = style.Scale;
    // Scale is a divisor below, so zero and negative values are turned away; written as a
    // negation, the test also rejects NaN.
    if (!renderer || text.empty() || style.Tint.a <= 0.0f || opacity <= 0.0f || !(k > 0.0f)) return;
    const ShapedText& layout = shaper.Layout(text, style.PixelSize, style.Bold);
    for (const ShapedPiece& piece : layout.Pieces) {
        if (piece.Text.find_first_not_of(" \t") == std::string::npos) continue;
        if (piece.Face == FontFace::Emoji) {
            // Emoji keep their colours, so their rim is themselves stamped around.
            TextPaintStyle stamp = style;
            stamp.Tint.a = style.Tint.a * opacity;
            const float r = static_cast<float>(rim);
            for (const auto& d : OutlineDirections) {
                // The piece offset is scaled but the rim is not, as it is already in window
                // pixels.
                Draw(piece.Text, topLeft + Vec2{piece.X * k + d[0] * r, piece.Y * k + d[1] * r}, stamp);
            }
            continue;
        }
        // The stamps are `rim` window pixels away: in the raster's pixels that is rim / k.
        const float step = QuantisedStep(static_cast<float>(rim) / k);
        const CachedTexture* texture = OutlineTexture(piece, layout.PixelSize, step, opacity);
        if (!texture || !texture->Texture) continue;
        SDL_SetTextureColorMod(texture->Texture, Channel(style.Tint.r), Channel(style.Tint.g), Channel(style.Tint.b));
        SDL_SetTextureAlphaMod(texture->Texture, Channel(style.Tint.a));
        const float pad = std::ceil(step);  // as the mask pads itself
        // The mask starts pad raster pixels before the glyphs, so it is moved up and left by pad *
        // k; otherwise the rim would sit below and right of its letters.
        SDL_FRect dst{topLeft.x + (piece.X - pad) * k, topLeft.y + (piece.Y - pad) * k,
                      static_cast<float>(texture->Width) * k, static_cast<float>(texture->Height) * k};
        // Matches the rounding in Draw. At scale 1 the pad is a whole number of pixels, so rim and
        // letters snap together.
        if (k == 1.0f && style.Rotation == 0.0f) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        Blit(texture->Texture, dst, style);
    }
}

}  // namespace cv
