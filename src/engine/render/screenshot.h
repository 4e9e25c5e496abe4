#pragma once
// Reading the rendered frame back and writing it as a PNG (SDL_image).
#include <string>

#include "engine/render/pixel_image.h"

struct SDL_Renderer;

namespace cv {

// The current render target's pixels; false (with a reason) when the renderer cannot read them.
bool ReadPixels(SDL_Renderer* renderer, PixelImage& out, std::string* error = nullptr);
bool SavePng(const PixelImage& image, const std::string& path, std::string* error = nullptr);
bool LoadPng(const std::string& path, PixelImage& out, std::string* error = nullptr);
// ReadPixels then SavePng; the parent folder must exist.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string* error = nullptr);

}  // namespace cv
