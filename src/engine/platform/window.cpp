#include "engine/platform/window.h"

#include <SDL.h>

#include "common/log.h"

namespace cv {

Window::~Window() { Close(); }

bool Window::StartVideo(bool wantHeadless, std::string* error) {
    if (wantHeadless) {
        // A plain memory framebuffer: otherwise SDL would present the software renderer's
        // picture through an OpenGL texture and load Mesa for nothing.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        // The offscreen driver gives a real window surface without a display; the dummy driver is
        // the last resort on SDL builds without it.
        for (const char* driver : {"offscreen", "dummy"}) {
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
                videoStarted = true;
                return true;
            }
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (error) *error = std::string("no headless video driver: ") + SDL_GetError();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video failed to start: ") + SDL_GetError();
        return false;
    }
    videoStarted = true;
    // Without a display SDL falls back to an invisible driver, and the game would run where
    // nobody can see it. Only an explicit SDL_VIDEODRIVER choice may ask for that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && (asked == nullptr || *asked == '\0')) {
        if (error) {
            *error = std::string("no display found (is DISPLAY or WAYLAND_DISPLAY set?); use --headless to run "
                                 "without a window");
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted = false;
        return false;
    }
    return true;
}

bool Window::Open(const WindowConfig& config, std::string* error) {
    Close();
    headless = config.Headless;
    if (!StartVideo(headless, error)) return false;
    videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(config.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.Width,
                              config.Height, flags);
    if (!window) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    if (!headless) {
        Uint32 accelerated = SDL_RENDERER_ACCELERATED | (config.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, accelerated);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name ? info.name : "";
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The size it got, which a web page's canvas decides rather than the one asked for.
    const Vec2 points = PointSize();
    Log::Info("Window: " + std::to_string(static_cast<int>(points.x)) + "x" + std::to_string(static_cast<int>(points.y)) +
              " on " + videoDriver + ", renderer " + rendererName);
    return true;
}

void Window::Close() {
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (headless) {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        }
        // With nothing else of SDL in use, SDL_Quit also lets go of what video start-up loaded
        // on the side (the D-Bus connection among others).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        videoStarted = false;
    }
    headless = false;
}

Vec2 Window::PixelSize() const {
    int w = 0;
    int h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::PointSize() const {
    int w = 0;
    int h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::PixelsPerPoint() const {
    const Vec2 points = PointSize();
    const Vec2 pixels = PixelSize();
    if (points.x <= 0.0f || points.y <= 0.0f || pixels.x <= 0.0f || pixels.y <= 0.0f) return {1.0f, 1.0f};
    return {pixels.x / points.x, pixels.y / points.y};
}

}  // namespace cv

