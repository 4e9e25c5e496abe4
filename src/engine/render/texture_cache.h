#pragma once
// Textures made from surfaces (text pieces, emoji, image files), kept by key and evicted least
// recently used beyond a byte budget.
#include <cstddef>
#include <string>

#include "engine/render/lru_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace cv {

struct CachedTexture {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
};

class TextureCache {
public:
    static constexpr std::size_t DefaultBudgetBytes = 96u * 1024u * 1024u;

    explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = DefaultBudgetBytes);

    // The texture under a key (now most recently used), or nullptr.
    const CachedTexture* Find(const std::string& key) { return cache.Find(key); }
    // Makes a blended texture from the surface (which stays the caller's) and keeps it; linear
    // filtering for art that is drawn scaled. Nullptr when the texture cannot be made.
    const CachedTexture* Add(const std::string& key, SDL_Surface* surface, bool linear);
    void Clear() { cache.Clear(); }
    void SetBudget(std::size_t bytes) { cache.SetBudget(bytes); }

    std::size_t Size() const { return cache.Size(); }
    std::size_t BytesUsed() const { return cache.Used(); }
    std::size_t Hits() const { return cache.Hits(); }
    std::size_t Misses() const { return cache.Misses(); }
    std::size_t Evictions() const { return cache.Evictions(); }
    void ResetCounters() { cache.ResetCounters(); }

private:
    SDL_Renderer* renderer;
    LruCache<CachedTexture> cache;
};

}  // namespace cv
