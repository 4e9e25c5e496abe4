#include "engine/platform/app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/log.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/draw/draw_builder.h"
#include "engine/draw/icon_metrics.h"
#include "engine/input/input_system.h"
#include "engine/platform/same_drawing.h"
#include "engine/platform/sdl_input_translator.h"
#include "engine/platform/web_loop.h"
#include "engine/platform/web_page.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_text_measurer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"
#include "engine/ui/text_measurer.h"

namespace cv {
namespace {
App*& CurrentApp() {
    static App* app = nullptr;
    return app;
}
constexpr float HeadlessDt = 1.0f / 60.0f;
}  // namespace

App::App() = default;

App::~App() {
    Shutdown();
    if (CurrentApp() == this) CurrentApp() = nullptr;
}

App* App::Current() { return CurrentApp(); }

bool App::Init(const AppConfig& given, std::string* error) {
    Shutdown();
    config = given;
    quitRequested = false;
    quitRaised = false;
    paused = false;
    windowHidden = false;
    focused = true;
    pageHidden = false;
    pageScene.clear();
    framePolicy.Reset();
    lastPlan = FramePlan{};
    drawList.Clear();
    building.Clear();
    framesDrawn = 0;
    drawListsBuilt = 0;
    screenshotFailures = 0;
    frameNumber = 0;
    if (!PrepareScreenshotFolders(error)) return false;
    if (!window.Open(config.Window, error)) return false;
    imageStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!imageStarted) Log::Warning(std::string("App: PNG support failed to start: ") + IMG_GetError());

    Assets::SetDataDir(config.DataDir);
    fonts = std::make_unique<FontLibrary>(config.Fonts);
    renderer = std::make_unique<Renderer>(window.SdlRenderer(), *fonts, Assets::Icons(), config.DataDir);
    measurer = std::make_unique<SdlTextMeasurer>(renderer->Shaper());
    TextMeasurer::Install(measurer.get());
    Renderer* r = renderer.get();
    IconMetrics::SetProvider([r](std::string_view icon) { return r->IconAspect(icon); });
    translator = std::make_unique<SdlInputTranslator>(InputSystem::Main());
    script = ScriptedInput(config.Gestures);
    UpdateScreenSize();

    lastCounter = SDL_GetPerformanceCounter();
    wallStart = static_cast<double>(lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    initialised = true;
    CurrentApp() = this;
    return true;
}

void App::UpdateScreenSize() {
    const Vec2 pixels = window.PixelSize();
    screenSize = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
    if (translator) {
        translator->SetPixelScale(window.PixelsPerPoint());
        translator->SetPixelSize(screenSize);
    }
    InputSystem::Main().SetScreenSize(screenSize);
}

void App::PollEvents() {
    pendingEvents.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) pendingEvents.push_back(event);
}

void App::DispatchEvents() {
    exposedThisFrame = false;
    inputThisFrame = false;
    for (const SDL_Event& event : pendingEvents) {
        if (SdlInputTranslator::IsPlayerInput(event)) inputThisFrame = true;
        // A press reaching a window that has no focus (focus follows the mouse, or no window
        // manager gives it) still means the player is looking at it.
        if (SdlInputTranslator::IsPress(event)) focused = true;
        switch (translator->Handle(event)) {
            case PlatformNotice::Quit: RequestQuit(); break;
            case PlatformNotice::FocusGained:
                focused = true;
                OnFocus(true);
                break;
            case PlatformNotice::FocusLost:
                focused = false;
                // Fingers lifted while we were away would otherwise stay pressed for ever.
                translator->ReleaseAll();
                OnFocus(false);
                break;
            case PlatformNotice::Minimised:
                if (!paused) {
                    paused = true;
                    OnPause(true);
                }
                break;
            case PlatformNotice::Restored:
                exposedThisFrame = true;
                if (paused) {
                    paused = false;
                    OnPause(false);
                }
                break;
            case PlatformNotice::Hidden: windowHidden = true; break;
            case PlatformNotice::Shown:
                windowHidden = false;
                exposedThisFrame = true;
                break;
            case PlatformNotice::Exposed: exposedThisFrame = true; break;
            case PlatformNotice::Resized:
                UpdateScreenSize();
                exposedThisFrame = true;
                break;
            case PlatformNotice::KeyDown: OnKeyDown(translator->LastKeyName()); break;
            case PlatformNotice::None: break;
        }
    }
}

float App::NextDelta() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float measured =
        static_cast<float>(static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter = now;
    if (config.FixedDt) return *config.FixedDt;
    if (window.IsHeadless()) return HeadlessDt;
    // The first frame follows scene loading, not a frame: it counts as one ordinary frame.
    if (frameNumber <= 1) return 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : DefaultTargetFrameRate);
    return std::clamp(measured, 0.0f, MaxFrameStep);
}

bool App::Frame() {
    if (!initialised || quitRequested) return false;
    frameStartCounter = SDL_GetPerformanceCounter();
    const std::uint64_t frame = ++frameNumber;

    // Events are collected first and handled once the frame's time is set, so handlers (and
    // scripted taps "at frame N") see the frame they happen in.
    InputSystem& input = InputSystem::Main();
    input.BeginFrame();
    PollEvents();
    Time::BeginFrame(NextDelta());
    if (!window.IsHeadless()) {
        Time::realtimeSinceStartup =
            static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()) -
            wallStart;
    }
    DispatchEvents();
    script.Feed(frame, input);
    Scheduler::Main().Update(Time::deltaTime);
    RoutineRunner::Main().Update(Time::deltaTime, Time::unscaledDeltaTime);
    SceneManager& scenes = SceneManager::Main();
    scenes.UpdateComponents(Time::deltaTime);
    TweenManager::Main().Update(Time::deltaTime, Time::unscaledDeltaTime);
    OnFrame();
    sceneLoadedThisFrame = scenes.HasPendingLoad();
    scenes.ProcessEndOfFrame();
    if (web_page::InPage()) ReportScene();

    DrawFrame();

    if (config.Frames && frameNumber >= static_cast<std::uint64_t>(*config.Frames)) RequestQuit();
    if (!quitRequested) Pace();
    return !quitRequested;
}

void App::DrawFrame() {
    if (window.IsHeadless()) {
        lastPlan = FramePlan{};
        if (ShouldDraw()) Draw(false);
        return;
    }
    const InputSystem& input = InputSystem::Main();
    FrameState state;
    state.Now = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    state.Visible = !windowHidden && !paused;
    state.Focused = focused;
    // Scripted and routed presses count as much as the window's own events; a finger held
    // still sends nothing but may be filling a hold button.
    state.Input = inputThisFrame || input.AnyPointerDown() || input.AnyPressedThisFrame() || input.AnyReleasedThisFrame();
    state.Animating = TweenManager::Main().IsAnimating();
    state.SceneLoaded = sceneLoadedThisFrame;
    state.Exposed = exposedThisFrame;
    lastPlan = framePolicy.Plan(state);
    // What a script or a screenshot asks for is drawn whatever the policy says.
    const bool asked = drawRequested || ScreenshotDue();
    if (asked) {
        Draw(false);
    } else if (lastPlan.Build && !drawOnDemand) {
        Draw(!lastPlan.Force);
    }
}

void App::Draw(bool onlyIfChanged) {
    drawRequested = false;
    ++drawListsBuilt;
    BuildDrawList(SceneManager::Main(), screenSize, building);
    if (onlyIfChanged && SameDrawing(building, drawList)) return;
    // The list drawn becomes the picture on screen; the old one's storage is reused next frame.
    std::swap(building, drawList);
    ++framesDrawn;
    renderer->Render(drawList);
    TakeScreenshots();
    SDL_RenderPresent(window.SdlRenderer());
    web_page::FramePresented(framesDrawn);
}

void App::ReportScene() {
    const Scene* active = SceneManager::Main().ActiveScene();
    if (active == nullptr || active->Name() == pageScene) return;
    pageScene = active->Name();
    web_page::SceneLoaded(pageScene);
}

void App::SetPageHidden(bool hidden) {
    if (!initialised || hidden == pageHidden) return;
    pageHidden = hidden;
    if (hidden) {
        // Fingers lifted while the page was away would otherwise stay pressed for ever.
        translator->ReleaseAll();
        if (focused) {
            focused = false;
            OnFocus(false);
        }
        if (!paused) {
            paused = true;
            OnPause(true);
        }
        return;
    }
    if (paused) {
        paused = false;
        OnPause(false);
    }
    // The focus comes back through the next frame's events, after whatever the page queued while
    // it was hidden (its own blur among them), so it is the last word.
    SDL_Event back{};
    back.type = SDL_WINDOWEVENT;
    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    back.window.windowID = SDL_GetWindowID(window.SdlWindow());
    SDL_PushEvent(&back);
}

bool App::ScreenshotDue() const {
    if (config.ScreenshotEvery > 0 && frameNumber % static_cast<std::uint64_t>(config.ScreenshotEvery) == 0) return true;
    const bool last = config.Frames && frameNumber >= static_cast<std::uint64_t>(*config.Frames);
    return !config.Screenshot.empty() && (last || quitRequested);
}

bool App::ShouldDraw() const { return !drawOnDemand || drawRequested || ScreenshotDue(); }

void App::TakeScreenshots() {
    std::string error;
    if (config.ScreenshotEvery > 0 && frameNumber % static_cast<std::uint64_t>(config.ScreenshotEvery) == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05llu.png", static_cast<unsigned long long>(frameNumber));
        if (!SaveScreenshot((config.ScreenshotDir / name).string(), &error)) {
            ++screenshotFailures;
            Log::Error("App: " + error);
        }
    }
    const bool last = config.Frames && frameNumber >= static_cast<std::uint64_t>(*config.Frames);
    if (!config.Screenshot.empty() && (last || quitRequested)) {
        if (SaveScreenshot(config.Screenshot, &error)) {
            Log::Info("App: screenshot written to " + config.Screenshot);
        } else {
            ++screenshotFailures;
            Log::Error("App: " + error);
        }
    }
}

bool App::PrepareScreenshotFolders(std::string* error) {
    std::error_code ec;
    if (config.ScreenshotEvery > 0 && !config.ScreenshotDir.empty()) {
        std::filesystem::create_directories(config.ScreenshotDir, ec);
        if (ec) {
            if (error) *error = "cannot create the screenshot folder " + config.ScreenshotDir.string() + ": " + ec.message();
            return false;
        }
    }
    const std::filesystem::path parent = std::filesystem::path(config.Screenshot).parent_path();
    if (!config.Screenshot.empty() && !parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            if (error) *error = "cannot create the folder for " + config.Screenshot + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool App::SaveScreenshot(const std::string& path, std::string* error) {
    if (!initialised) {
        if (error) *error = "no window";
        return false;
    }
    return cv::SaveScreenshot(window.SdlRenderer(), path, error);
}

void App::Pace() {
    if (window.IsHeadless()) return;
    // A page's frames come from the browser: the plan sets their timing instead of a sleep.
    if (web_page::InPage()) {
        web_loop::PaceBrowserFrames(lastPlan);
        return;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto spent = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - frameStartCounter) / frequency; };
    const auto millis = [](double seconds) { return static_cast<Uint32>(seconds * 1000.0); };
    if (!lastPlan.WakeOnInput) {
        if (const double left = lastPlan.Period - spent(); left > 0.0) SDL_Delay(millis(left));
        return;
    }
    // A slow frame may end early for input, but never sooner than a full-rate frame: a stream of
    // mouse moves over an idle window must not run the loop flat out.
    if (const double left = lastPlan.MinPeriod - spent(); left > 0.0) SDL_Delay(millis(left));
    if (const double left = lastPlan.Period - spent(); left > 0.0) {
        // The event that wakes us stays queued for the next frame's poll. The wait leaves SDL's
        // end-of-poll marker in the queue, which would make that poll stop before the event
        // (and every event of the next frame): it goes.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(millis(left)));
        SDL_FlushEvent(SDL_POLLSENTINEL);
    }
}

int App::Run() {
    if (web_page::InPage() && !window.IsHeadless()) {
        // Frames that never hand control back to the browser would freeze the page for good.
        Log::Error("App: a web page cannot run its frames in a blocking loop (RunLoop in web_loop.h runs them)");
        FinishRun();
        return 1;
    }
    while (Frame()) {
    }
    return FinishRun();
}

int App::FinishRun() {
    const int failures = screenshotFailures;
    Shutdown();
    return failures > 0 ? 1 : 0;
}

void App::Shutdown() {
    if (!initialised) return;
    if (!quitRaised) {
        quitRaised = true;
        OnQuit();
    }
    // Scenes go while the engine is still whole, so their destroy hooks (saves) can run.
    SceneManager::Main().UnloadAll();
    InputSystem::Main().Reset();
    TextMeasurer::Install(nullptr);
    IconMetrics::SetProvider(nullptr);
    translator.reset();
    measurer.reset();
    renderer.reset();
    fonts.reset();
    if (imageStarted) IMG_Quit();
    imageStarted = false;
    window.Close();
    initialised = false;
}

}  // namespace cv
