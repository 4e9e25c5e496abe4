#pragma once
// The game window and its SDL renderer. A real window is resizable, high-DPI aware and uses an
// accelerated renderer with vsync when there is one; headless runs use SDL's offscreen video
// driver (or the dummy one) with the software renderer, and draw the same pixels.
#include <string>

#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace cv {

struct WindowConfig {
    std::string Title = "Cat Village";
    int Width = 540;
    int Height = 960;
    bool Headless = false;
    bool VSync = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video (choosing the headless driver first when asked) and opens the window and
    // its renderer. False with a reason when neither works.
    bool Open(const WindowConfig& config, std::string* error);
    void Close();
    bool IsOpen() const { return renderer != nullptr; }

    SDL_Window* SdlWindow() const { return window; }
    SDL_Renderer* SdlRenderer() const { return renderer; }

    // Drawable size in pixels (larger than the window size on high-DPI screens).
    Vec2 PixelSize() const;
    // Window size in the units of SDL mouse events.
    Vec2 PointSize() const;
    // Pixels per window unit on each axis, to turn event coordinates into pixels.
    Vec2 PixelsPerPoint() const;

    bool IsHeadless() const { return headless; }
    bool IsSoftware() const { return software; }
    const std::string& VideoDriver() const { return videoDriver; }
    const std::string& RendererName() const { return rendererName; }

private:
    bool StartVideo(bool wantHeadless, std::string* error);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    bool headless = false;
    bool software = false;
    std::string videoDriver;
    std::string rendererName;
};

}  // namespace cv
