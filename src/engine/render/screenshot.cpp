/*
 * Copies a renderer's output into a PixelImage, and moves such images to and from image files
 * through temporary SDL surfaces. Pixels stay four bytes each in R, G, B, A order throughout, so
 * they pass between the array and SDL without reordering. Each step reports failure by returning
 * false with a reason, and a screenshot stops at the first step that fails.
 */
#include "engine/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace cv {
namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Leaves `error` alone when it is null, and returns false so a caller can report and exit in one
// statement.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}
}  // namespace

bool ReadPixels(SDL_Renderer* renderer, PixelImage& out, std::string* error) {
    if (!renderer) return Fail(error, "no renderer");
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return Fail(error, std::string("cannot read the output size: ") + SDL_GetError());
    }
    out.Width = w;
    out.Height = h;
    out.Pixels.assign(static_cast<std::size_t>(w) * h, Rgba8{});
    // RGBA32 is R, G, B, A in memory order on any byte order, the layout of Rgba8.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Pixels.data(), w * 4) != 0) {
        // Drops the blank buffer, so a failed read doesn't leave a black image of the right size.
        out = PixelImage{};
        return Fail(error, std::string("cannot read the frame: ") + SDL_GetError());
    }
    return true;
}

bool SavePng(const PixelImage& image, const std::string& path, std::string* error) {
    if (image.Empty()) return Fail(error, "nothing to save");
    // The surface borrows the image's memory instead of copying it, so `image` must outlive it;
    // freeing the surface leaves the pixels alone.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(image.Pixels.data()), image.Width,
                                                          image.Height, 32, image.Width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Fail(error, std::string("cannot wrap the pixels: ") + SDL_GetError());
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        return Fail(error, "cannot write " + path + ": " + IMG_GetError());
    }
    return true;
}

bool LoadPng(const std::string& path, PixelImage& out, std::string* error) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return Fail(error, "cannot read " + path + ": " + IMG_GetError());
    // `out` is untouched until this conversion has succeeded.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Fail(error, "cannot convert " + path + ": " + SDL_GetError());
    out.Width = rgba->w;
    out.Height = rgba->h;
    out.Pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba.get());
    // Surface rows may end in padding (`pitch` above width * 4), while `out` is packed, so rows
    // are copied singly: at width 10, row 2 starts at pixel 20.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&out.Pixels[static_cast<std::size_t>(y) * rgba->w],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return true;
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string* error) {
    PixelImage image;
    if (!ReadPixels(renderer, image, error)) return false;
    return SavePng(image, path, error);
}

}  // namespace cv
