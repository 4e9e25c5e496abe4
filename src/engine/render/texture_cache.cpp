/*
 * Turns SDL surfaces into textures and hands them to a byte-budgeted cache, which from then on
 * owns them and destroys them through the callback given in the constructor.
 */
#include "engine/render/texture_cache.h"

#include <SDL.h>

#include "common/log.h"

namespace cv {

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer(renderer), cache(budgetBytes, [](CachedTexture& t) {
          if (t.Texture) SDL_DestroyTexture(t.Texture);
          t.Texture = nullptr;
      }) {}

const CachedTexture* TextureCache::Add(const std::string& key, SDL_Surface* surface, bool linear) {
    if (!renderer || !surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) {
        Log::Warning(std::string("TextureCache: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The charge is four bytes per pixel whatever the surface's own format: 256 by 128 pixels
    // count as 131072 bytes against the budget.
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4u;
    return &cache.Insert(key, CachedTexture{texture, surface->w, surface->h}, bytes);
}

}  // namespace cv
