#pragma once
// The application: the window (or a headless one), the renderer, and the frame loop that drives
// the engine. Once per frame, in this order:
//   poll SDL events -> Time (frameCount first) -> input (the polled events, then scripted
//   gestures) -> Scheduler -> routines -> components' Start/Update -> tweens -> OnFrame hooks ->
//   deferred destroys and scene loads -> draw list -> render -> screenshots -> present.
// Focus, pause (minimised) and quit notices are raised as events; the save controller listens.
// A web page that is hidden runs no frames at all, so its notices are raised at once
// (SetPageHidden); web_loop.h runs the loop there.
//
// A real window draws by its frame policy (frame_policy.h): nothing while nobody can see it, a
// freshly built draw list presented only when it differs from the picture on screen, and a
// lower loop rate on an idle screen; the simulation runs every frame whatever is drawn. Headless
// windows draw every frame (or on demand) at fixed steps, as tests and screenshots expect.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/event.h"
#include "engine/draw/draw_list.h"
#include "engine/platform/frame_policy.h"
#include "engine/platform/scripted_input.h"
#include "engine/platform/window.h"
#include "engine/render/font_library.h"

union SDL_Event;

namespace cv {

class Renderer;
class SdlInputTranslator;
class SdlTextMeasurer;

struct AppConfig {
    WindowConfig Window;
    std::filesystem::path DataDir = "data";
    FontFiles Fonts = FontFiles::System();
    // Stop after this many frames (headless runs, screenshots of a real window).
    std::optional<int> Frames;
    // Fixed seconds per frame; headless runs use 1/60 when none is given.
    std::optional<float> FixedDt;
    std::vector<ScriptedGesture> Gestures;
    std::string Screenshot;      // PNG of the last frame, when set
    int ScreenshotEvery = 0;     // with ScreenshotDir: every K-th frame as frame_NNNNN.png
    std::filesystem::path ScreenshotDir;
};

class App {
public:
    static constexpr int DefaultTargetFrameRate = 60;
    // Longest frame step the game sees; a stall (debugger, dragged window) is not replayed.
    static constexpr float MaxFrameStep = 1.0f / 3.0f;

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The app whose loop is running (or was initialised last); null when there is none.
    static App* Current();

    // Opens the window, fonts and renderer; installs the text measurer and icon metrics into the
    // UI and sets the screen size. False with a reason when the window cannot be opened.
    bool Init(const AppConfig& config, std::string* error);

    // Runs frames until quit (or the frame limit), then shuts down (FinishRun). 0, or 1 when a
    // screenshot could not be written. It blocks: a browser page runs its frames through
    // RunLoop (web_loop.h) instead.
    int Run();
    // After the last frame: shuts down and returns what Run returns.
    int FinishRun();
    // One frame; false once the app should stop.
    bool Frame();
    // Asks the loop to stop after the current frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Raises OnQuit (once), unloads every scene and closes the window. Run calls it.
    void Shutdown();

    // The game should save now (the web page's saveNow): raises OnSaveRequested at once.
    void RequestSave() { OnSaveRequested(); }
    // The web page was hidden (another tab or app, the phone locked, the page closing) or shown
    // again. Hidden, it runs no frames, so the notices a minimised window that lost focus gets
    // are raised now (OnFocus(false), OnPause(true)); shown again, OnPause(false) at once and the
    // focus comes back with the next frame's events.
    void SetPageHidden(bool hidden);
    bool PageHidden() const { return pageHidden; }

    // With draw-on-demand, frames are simulated but only drawn when asked for (RequestDraw) or
    // when a screenshot falls due: scripted headless runs spend their time on the game, not on
    // pictures nobody looks at.
    void SetDrawOnDemand(bool value) { drawOnDemand = value; }
    bool DrawOnDemand() const { return drawOnDemand; }
    // The next frame is drawn even on demand.
    void RequestDraw() { drawRequested = true; }
    // Frames drawn (rendered and presented) since Init.
    std::uint64_t FramesDrawn() const { return framesDrawn; }
    // Draw lists built since Init; a real window builds one per frame it may draw, and draws it
    // only when the picture changed.
    std::uint64_t DrawListsBuilt() const { return drawListsBuilt; }

    // Frames per second the real-window loop aims at while something moves; 0 or less: as fast
    // as vsync allows.
    void SetTargetFrameRate(int fps) {
        targetFrameRate = fps;
        framePolicy.SetTargetFrameRate(fps);
    }
    int TargetFrameRate() const { return targetFrameRate; }
    // The real window's rate on an idle screen, where only ambient motion moves (a battery saver
    // lowers it); see FramePolicy for its bounds.
    void SetIdleFrameRate(int fps) { framePolicy.SetIdleFrameRate(fps); }
    int IdleFrameRate() const { return framePolicy.IdleFrameRate(); }
    // How the last frame of a real window was planned (headless frames are always Active).
    FrameMode LastFrameMode() const { return lastPlan.Mode; }
    // Whether the window is seen: not hidden, not minimised, not left for another window.
    bool IsSeen() const { return !windowHidden && !paused && focused; }

    Event<> OnFrame;
    Event<bool> OnFocus;  // true when the window gains focus
    Event<bool> OnPause;  // true when minimised (or sent to the background), false when back
    Event<> OnQuit;
    Event<> OnSaveRequested;
    // A key pressed in the window, by SDL's key name ("F1", "Escape", "A").
    Event<const std::string&> OnKeyDown;

    bool IsHeadless() const { return window.IsHeadless(); }
    Window& GetWindow() { return window; }
    Renderer& GetRenderer() { return *renderer; }
    // The picture on screen: the last list drawn (a list built since that was not drawn had the
    // same commands).
    const DrawList& LastDrawList() const { return drawList; }
    ScriptedInput& Script() { return script; }
    Vec2 ScreenSize() const { return screenSize; }
    // The current frame as a PNG (call between frames: it reads the last rendered frame).
    bool SaveScreenshot(const std::string& path, std::string* error);
    // Screenshots that failed to be written.
    int ScreenshotFailures() const { return screenshotFailures; }
    // Frames run since Init (1 during the first frame); scripted gestures count in these.
    std::uint64_t FrameNumber() const { return frameNumber; }

private:
    bool PrepareScreenshotFolders(std::string* error);
    void PollEvents();
    void DispatchEvents();
    void UpdateScreenSize();
    float NextDelta();
    bool ShouldDraw() const;
    bool ScreenshotDue() const;
    void DrawFrame();
    void Draw(bool onlyIfChanged);
    void TakeScreenshots();
    void Pace();
    void ReportScene();

    AppConfig config;
    Window window;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlTextMeasurer> measurer;
    std::unique_ptr<SdlInputTranslator> translator;
    ScriptedInput script;
    DrawList drawList;  // the picture on screen (the last list drawn)
    DrawList building;  // this frame's list, drawn when it differs
    FramePolicy framePolicy;
    FramePlan lastPlan;
    std::vector<SDL_Event> pendingEvents;
    Vec2 screenSize{1.0f, 1.0f};
    int targetFrameRate = DefaultTargetFrameRate;
    bool initialised = false;
    bool quitRequested = false;
    bool quitRaised = false;
    bool paused = false;         // minimised or sent to the background
    bool windowHidden = false;   // unmapped
    bool focused = true;         // until the window loses focus
    bool pageHidden = false;     // the web page is hidden (SetPageHidden)
    std::string pageScene;       // the scene the web page was last told about
    bool exposedThisFrame = false;
    bool inputThisFrame = false;
    bool sceneLoadedThisFrame = false;
    bool drawOnDemand = false;
    bool drawRequested = false;
    std::uint64_t framesDrawn = 0;
    std::uint64_t drawListsBuilt = 0;
    std::uint64_t frameNumber = 0;  // frames this app has run; 1 during its first
    std::uint64_t lastCounter = 0;
    std::uint64_t frameStartCounter = 0;
    double wallStart = 0.0;
    int screenshotFailures = 0;
    bool imageStarted = false;
};

}  // namespace cv
