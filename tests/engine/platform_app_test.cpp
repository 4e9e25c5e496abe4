// The app loop on a headless window: the order of the frame's steps, frame limits, scripted
// input, screenshots, and what the app installs into the UI while it runs; and on a real window
// (SDL's offscreen driver, asked for by name) what its frame policy draws.
#include "engine/platform/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/draw/icon_metrics.h"
#include "engine/input/event_handlers.h"
#include "engine/input/input_system.h"
#include "engine/render/pixel_image.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_text_measurer.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_measurer.h"
#include "platform_temp_folder.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// Points at the running fixture's lines, and is null between tests, when Note does nothing. Being
// global, it can be reached from captureless lambdas and from components that know nothing of the
// fixture. An entry looks like "update@12", the frame number coming last.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& what) {
    if (journal) journal->push_back(what + "@" + std::to_string(Time::frameCount));
}

// Journals every step of the frame it can see: its Update, a delayed call, a routine and a
// tween made at Start, and taps on the full-screen red panel it sits on.
class Recorder : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Note("click"); }

protected:
    // Delay and interval are both zero, so the scheduler entry fires once a frame. The tween lasts
    // 100 seconds so that it can't finish during a test. All three are registered with this
    // component as their owner, which is what OnDestroy cancels by.
    void Start() override {
        Scheduler::Main().Repeat(this, 0.0f, 0.0f, [] { Note("scheduler"); });
        RoutineRunner::Main().Start(this, Loop());
        TweenManager::Main().TweenFloat(this, 0.0f, 1.0f, 100.0f, [](float) { Note("tween"); });
    }
    void Update(float) override { Note("update"); }
    // The three runners are shared by the whole process and outlive the component, so everything
    // it registered is withdrawn here; otherwise they would keep entries for an owner that is
    // gone.
    void OnDestroy() override {
        Scheduler::Main().CancelAll(this);
        RoutineRunner::Main().StopAll(this);
        TweenManager::Main().KillTarget(this);
    }

private:
    // The wait comes before the note, so starting the routine writes nothing; its first entry
    // appears when a later frame resumes it.
    static Routine Loop() {
        while (true) {
            co_await WaitFrame{};
            Note("routine");
        }
    }
};

// Registered as the "red" scene by the fixture. Anchors from 0 to 1 with no size delta stretch the
// panel over the whole canvas, so it is hit by a tap at any point the corner square doesn't claim.
void BuildRedScene(Scene& scene) {
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* panel = canvas->CreateChild("Panel");
    auto* image = panel->AddComponent<Image>();
    image->SetColor(Color{1, 0, 0, 1});
    panel->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    panel->GetRectTransform()->SetSizeDelta({0, 0});
    panel->AddComponent<Recorder>();
    // A small blue square in the bottom-left corner (screen y up), so frames are not one colour.
    Node* corner = canvas->CreateChild("Corner");
    auto* blue = corner->AddComponent<Image>();
    blue->SetColor(Color{0, 0, 1, 1});
    // Without this the square would take taps in its corner before they reach the Recorder on the
    // panel.
    blue->SetRaycastTarget(false);
    // Centred at (100, 100) with a size of 200, the square covers canvas units 0 to 200 on both
    // axes, which is 50 pixels at the test window's scale of 0.25.
    corner->GetRectTransform()->SetFixed({0, 0}, {100, 100}, {200, 200}, {0.5f, 0.5f});
}

// SetUp only prepares the data folder, the scene registration and the config; the app isn't
// started there. Tests change config first and then call Start, because Init is where the config
// is handed over.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Tests search the log history, so messages left by an earlier test must not be able to
        // satisfy them.
        Log::ClearHistory();
        folder = testing_support::TestFolder("cv_app_");
        fs::remove_all(folder);
        fs::create_directories(folder);
        // One icon is an emoji and one an image file, because the two get their aspect
        // differently: the picture is 20 by 10, so "wide" has aspect 2, while "gem" keeps 1.
        std::ofstream(folder / "icons.json") << R"({"gem": {"emoji": "💎"}, "wide": {"image": "wide.png"}})";
        PixelImage wide;
        wide.Width = 20;
        wide.Height = 10;
        // One entry per pixel, 20 * 10 = 200.
        wide.Pixels.assign(200, Rgba8{0, 200, 0, 255});
        ASSERT_TRUE(SavePng(wide, (folder / "wide.png").string()));
        SceneManager::Main().Reset();
        SceneManager::Main().Register("red", BuildRedScene);
        journal = &lines;
        config.Window.Headless = true;
        config.Window.Width = 270;
        config.Window.Height = 480;
        config.DataDir = folder;
    }
    void TearDown() override {
        // The app goes first, while the scenes and runners it works with are still in place. Some
        // tests have already shut it down, so a second call must do no harm.
        app.Shutdown();
        journal = nullptr;
        // These managers are process-wide, so scenes, timers, routines or tweens left behind would
        // run in the next test's frames.
        SceneManager::Main().Reset();
        Scheduler::Main().Clear();
        RoutineRunner::Main().Clear();
        TweenManager::Main().Clear();
        Time::Reset();  // the app ran frames; later tests expect a fresh clock
        fs::remove_all(folder);
    }

    // The pending load is carried out here instead of being left to the loop, so the scene is
    // already there when the first frame runs.
    void Start() {
        std::string error;
        ASSERT_TRUE(app.Init(config, &error)) << error;
        SceneManager::Main().LoadScene("red");
        SceneManager::Main().LoadPendingNow();
    }

    // The journal of one frame (Time::frameCount), without the frame suffix.
    std::vector<std::string> FrameLines(std::uint64_t frame) const {
        std::vector<std::string> out;
        // The "@" belongs to the suffix so that frame 2 doesn't also match "update@12".
        const std::string suffix = "@" + std::to_string(frame);
        for (const std::string& line : lines) {
            // The length test comes first because the subtraction after it is unsigned and would
            // wrap for a line shorter than the suffix.
            if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(line.substr(0, line.size() - suffix.size()));
            }
        }
        return out;
    }

    fs::path folder;
    AppConfig config;
    App app;
    std::vector<std::string> lines;
};

TEST_F(AppTest, EachFrameRunsInputTimersRoutinesUpdatesTweensThenHooks) {
    config.Frames = 3;
    ScriptedGesture tap;
    // The tap lands in the middle of the 270 by 480 window, on the panel. Its frame counts from 1
    // within the run, so frame 3 is the one journaled as first + 2.
    tap.From = tap.To = {135, 240};
    tap.Frame = 3;
    config.Gestures = {tap};
    Start();
    // The journal uses the global frame count, which needn't be 0 here, so the expected numbers
    // are taken relative to it.
    const std::uint64_t first = Time::frameCount + 1;
    app.OnFrame.Subscribe([] { Note("hook"); });
    EXPECT_EQ(app.Run(), 0);
    // The first frame starts the component: its timers and tween begin with the next frame.
    EXPECT_EQ(FrameLines(first + 1), (std::vector<std::string>{"scheduler", "routine", "update", "tween", "hook"}));
    EXPECT_EQ(FrameLines(first + 2),
              (std::vector<std::string>{"click", "scheduler", "routine", "update", "tween", "hook"}));
}

TEST_F(AppTest, StopsAfterItsFramesAndRaisesQuitOnceWithScenesStillThere) {
    config.Frames = 4;
    config.FixedDt = 0.25f;
    Start();
    int frames = 0;
    int quits = 0;
    bool sceneAtQuit = false;
    app.OnFrame.Subscribe([&] { ++frames; });
    app.OnQuit.Subscribe([&] {
        ++quits;
        sceneAtQuit = SceneManager::Main().ActiveScene() != nullptr;
    });
    const double start = Time::time;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(app.FrameNumber(), 4u);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.25f);
    // Four frames of 0.25 s make exactly one second of game time, however long the run really
    // took.
    EXPECT_NEAR(Time::time - start, 1.0, 1e-9);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(sceneAtQuit) << "quit listeners (the save) run before the scenes go";
    // Run has taken the scenes down by the time it returns, whereas the quit listener above still
    // saw one.
    EXPECT_EQ(SceneManager::Main().ActiveScene(), nullptr);
    app.Shutdown();
    // An explicit Shutdown after Run must not raise OnQuit again, or the save would be written
    // twice. A frame asked for afterwards is refused.
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(app.Frame());
}

TEST_F(AppTest, RequestQuitEndsTheLoopAfterTheCurrentFrame) {
    Start();
    int frames = 0;
    app.OnFrame.Subscribe([&] {
        // No frame limit is set, so this request is the only thing that ends the loop. The frame
        // that makes it is completed and a third never starts.
        if (++frames == 2) app.RequestQuit();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(frames, 2);
}

TEST_F(AppTest, HeadlessFramesStepBySixtiethsWithoutAFixedDt) {
    config.Frames = 2;
    Start();
    app.Run();
    // With no FixedDt, a headless run still takes a constant step rather than measuring real time,
    // so its results don't depend on the machine's speed.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
}

TEST_F(AppTest, WritesTheLastFrameAndEveryKthFrame) {
    config.Frames = 5;
    config.Screenshot = (folder / "out" / "last.png").string();  // the folder is made
    // Out of five frames only 2 and 4 are multiples of two. Frame 5 is the last, so it goes to the
    // Screenshot path and not to this folder.
    config.ScreenshotEvery = 2;
    config.ScreenshotDir = folder / "every";
    Start();
    EXPECT_EQ(app.Run(), 0);
    PixelImage last;
    std::string error;
    ASSERT_TRUE(LoadPng(config.Screenshot, last, &error)) << error;
    EXPECT_EQ(last.Width, 270);
    EXPECT_EQ(last.Height, 480);
    EXPECT_EQ(last.At(200, 100), (Rgba8{255, 0, 0, 255}));
    // The blue square: 200 x 200 canvas units at scale 0.25 in the bottom-left corner.
    EXPECT_EQ(last.At(20, 470), (Rgba8{0, 0, 255, 255}));
    // Image rows run downwards, so the square fills x from 0 to 50 and y from 430 to 480. Pixel
    // (20, 470) lies inside it, and (60, 470) just to its right shows the panel.
    EXPECT_EQ(last.At(60, 470), (Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(fs::exists(folder / "every" / "frame_00002.png"));
    EXPECT_TRUE(fs::exists(folder / "every" / "frame_00004.png"));
    EXPECT_FALSE(fs::exists(folder / "every" / "frame_00001.png"));
    EXPECT_FALSE(fs::exists(folder / "every" / "frame_00005.png"));
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    config.Frames = 1;
    // A plain file stands where a folder would have to be made, so Init itself refuses, before any
    // frame is spent, and the error names the path.
    std::ofstream(folder / "taken") << "a file, not a folder";
    config.Screenshot = (folder / "taken" / "x.png").string();
    std::string error;
    EXPECT_FALSE(app.Init(config, &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;

    config.Screenshot = (folder / "fine.png").string();
    Start();
    fs::remove(folder / "icons.json");
    // The path was fine when Init checked it and is blocked only now, so the failure comes at the
    // write itself. It has to show in the exit code as well as in the log.
    fs::create_directories(folder / "fine.png");  // now a folder: writing the PNG fails
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "fine.png"));
}

TEST_F(AppTest, InstallsTheRealTextMeasurerIconAspectsAndScreenSizeWhileRunning) {
    Start();
    // A dynamic_cast on a pointer gives null for any other type, so this tells which measurer is
    // installed without calling it.
    EXPECT_NE(dynamic_cast<const SdlTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("wide"), 2.0f);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("gem"), 1.0f);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("unknown_icon"), 1.0f);
    EXPECT_EQ(Screen::Size(), (Vec2{270, 480}));
    EXPECT_EQ(app.ScreenSize(), (Vec2{270, 480}));
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.LastDrawList().ScreenSize, (Vec2{270, 480}));
    // At least the panel and the corner square must be in the list.
    EXPECT_GE(app.LastDrawList().Size(), 2u);
    app.Shutdown();
    // Shutdown has to undo what Init installed globally: the measurer belongs to the SDL side
    // again no longer, and "wide" falls back to the default aspect of 1.
    EXPECT_EQ(dynamic_cast<const SdlTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("wide"), 1.0f);
}

TEST_F(AppTest, QuitEventsFromTheWindowStopTheLoop) {
    Start();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The event sits in SDL's queue until a frame polls it, so this very call must report the end
    // of the loop.
    EXPECT_FALSE(app.Frame());
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(AppTest, DraggingScriptsReachTheInputSystem) {
    config.Frames = 6;
    ScriptedGesture drag;
    drag.Type = ScriptedGesture::Kind::Drag;
    drag.From = {50, 50};
    drag.To = {200, 400};
    drag.Frame = 2;
    drag.Frames = 3;
    config.Gestures = {drag};
    Start();
    std::vector<bool> down;
    app.OnFrame.Subscribe([&] { down.push_back(InputSystem::Main().IsPointerDown(0)); });
    app.Run();
    // Pressed on frame 2 and held for three frames, the pointer is down in frames 2, 3 and 4 and
    // up again by frame 5.
    EXPECT_EQ(down, (std::vector<bool>{false, true, true, true, false, false}));
}

TEST_F(AppTest, HeadlessWindowsDrawEveryFrameEvenWhenNothingChanges) {
    config.Frames = 4;
    Start();
    EXPECT_EQ(app.Run(), 0);
    // A headless window skips the comparison of pictures: each of the four frames is both built
    // and drawn, though the scene stands still.
    EXPECT_EQ(app.FramesDrawn(), 4u);
    EXPECT_EQ(app.DrawListsBuilt(), 4u);
}

// A window that is not headless, on the offscreen driver: the frame policy decides what is drawn.
class RealWindowAppTest : public AppTest {
protected:
    // The base runs first because it sets Headless to true, which is overridden below. The driver
    // name is copied into a string, since setenv may invalidate the pointer getenv returned, and
    // an empty optional records that the variable wasn't set at all.
    void SetUp() override {
        AppTest::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window nobody sees may only be asked for
        config.Window.Headless = false;
        config.Window.VSync = false;
    }
    void TearDown() override {
        // The app must close its window before the driver variable and the hints it was started
        // with are put back.
        AppTest::TearDown();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        if (savedDriver) {
            setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    void StartReal() {
        // The software renderer on a plain framebuffer, as headless windows use: no GL driver.
        // (Set before every start: closing the last window quits SDL, which forgets hints.)
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        Start();
        // Makes sure a real window was opened, since the frame policy under test doesn't decide
        // what headless windows draw.
        ASSERT_FALSE(app.IsHeadless());
        app.SetIdleFrameRate(60);  // keeps the test quick; the policy's rates have tests of their own
    }
    // Only queues the window event; the app sees it during the next Frame call.
    static void Send(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // Changes the scene and nothing else, so the colour can reach the screen only through a later
    // frame.
    static void Paint(Color c) {
        SceneManager::Main().Find("Canvas/Panel")->GetComponent<Image>()->SetColor(c);
    }
    // The panel's colour in the list on screen.
    Color PanelOnScreen() const {
        for (const DrawCommand& cmd : app.LastDrawList().Commands) {
            // The panel is found by its width: it spans the full 270 pixels, while the corner
            // square is only 50 pixels wide.
            if (const auto* rect = std::get_if<DrawRectCmd>(&cmd); rect && rect->W > 200) return rect->Fill;
        }
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and a default colour returned.
        ADD_FAILURE() << "no panel in the list";
        return {};
    }
    std::optional<std::string> savedDriver;
};

TEST_F(RealWindowAppTest, PresentsAFrameOnlyWhenThePictureChanged) {
    StartReal();
    int frames = 0;
    app.OnFrame.Subscribe([&] { ++frames; });
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.FramesDrawn(), 1u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Frame());
    EXPECT_EQ(frames, 4) << "the game runs every frame";
    // Building a list and presenting it are counted separately: all four frames build one, but the
    // last three match what is on screen and stop there.
    EXPECT_EQ(app.DrawListsBuilt(), 4u);
    EXPECT_EQ(app.FramesDrawn(), 1u) << "the same picture is not presented again";

    Paint(Color{0, 1, 0, 1});
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.FramesDrawn(), 2u);
    EXPECT_EQ(PanelOnScreen(), (Color{0, 1, 0, 1}));
    // The green picture is now the one to compare with, so an unchanged frame again presents
    // nothing.
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.FramesDrawn(), 2u);

    // Lost pixels (the window uncovered) are drawn again though nothing changed.
    Send(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.FramesDrawn(), 3u);
}

TEST_F(RealWindowAppTest, NothingIsBuiltWhileNobodySeesTheWindowButTheGameGoesOn) {
    StartReal();
    int frames = 0;
    std::vector<bool> focus;
    app.OnFrame.Subscribe([&] { ++frames; });
    app.OnFocus.Subscribe([&](bool f) { focus.push_back(f); });
    ASSERT_TRUE(app.Frame());

    struct Away {
        const char* name;
        Uint8 leave;
        Uint8 back;
    };
    for (const Away& away : {Away{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                             Away{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                             Away{"unfocused", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        // The counters run on through the loop, so each way of being away is measured against its
        // own starting values.
        const std::uint64_t drawn = app.FramesDrawn();
        const int framesBefore = frames;
        const double timeBefore = Time::time;
        const std::uint64_t built = app.DrawListsBuilt();
        Send(away.leave);
        ASSERT_TRUE(app.Frame());
        EXPECT_FALSE(app.IsSeen()) << away.name;
        EXPECT_EQ(app.LastFrameMode(), FrameMode::Away) << away.name;
        // Painted while away, this colour exists only in the scene. Finding it on screen after the
        // return proves that the list was rebuilt and not an old one shown again.
        Paint(Color{0, 0, 0.5f, 1});
        ASSERT_TRUE(app.Frame());
        EXPECT_EQ(app.DrawListsBuilt(), built) << away.name << ": no draw list while away";
        EXPECT_EQ(app.FramesDrawn(), drawn) << away.name;
        EXPECT_EQ(frames, framesBefore + 2) << away.name;
        EXPECT_GT(Time::time, timeBefore) << away.name << ": game time goes on";

        Send(away.back);
        ASSERT_TRUE(app.Frame());
        EXPECT_TRUE(app.IsSeen()) << away.name;
        EXPECT_EQ(app.FramesDrawn(), drawn + 1) << away.name << ": drawn at once when seen again";
        EXPECT_EQ(PanelOnScreen(), (Color{0, 0, 0.5f, 1})) << away.name;
        // Puts red back on screen, so the next pass again starts from a picture that differs from
        // the colour it paints while away.
        Paint(Color{1, 0, 0, 1});
        ASSERT_TRUE(app.Frame());
    }
    // One pair for three rounds: only the unfocused case raises OnFocus, hiding and minimising do
    // not.
    EXPECT_EQ(focus, (std::vector<bool>{false, true})) << "the save still hears about focus";

    // An unfocused window still on screen gets its lost pixels back.
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(app.Frame());
    // Taken after the frame that handled the loss of focus, so the single extra draw below can
    // only come from the exposed event.
    const std::uint64_t drawn = app.FramesDrawn();
    Send(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.FramesDrawn(), drawn + 1);

    // A click on it without focus (no window manager to give it) is the player looking at it.
    Paint(Color{0, 1, 0, 1});
    ASSERT_TRUE(app.Frame());
    EXPECT_FALSE(app.IsSeen());
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 10;
    // The press alone is sent, with no focus event, and the same frame must already show the green
    // painted while the window was away.
    SDL_PushEvent(&press);
    ASSERT_TRUE(app.Frame());
    EXPECT_TRUE(app.IsSeen());
    EXPECT_EQ(PanelOnScreen(), (Color{0, 1, 0, 1}));
}

TEST_F(RealWindowAppTest, ScreenshotsAndRequestedDrawsAreTakenWhetherOrNotThePictureChanged) {
    config.Frames = 4;
    config.ScreenshotEvery = 2;
    config.ScreenshotDir = folder / "every";
    StartReal();
    // Hiding would normally stop lists from being built, but frames 2 and 4 are due as screenshots
    // and must be rendered all the same.
    Send(SDL_WINDOWEVENT_HIDDEN);  // even from a hidden window
    EXPECT_EQ(app.Run(), 0);
    PixelImage shot;
    std::string error;
    ASSERT_TRUE(LoadPng((folder / "every" / "frame_00004.png").string(), shot, &error)) << error;
    EXPECT_EQ(shot.At(200, 100), (Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(fs::exists(folder / "every" / "frame_00002.png"));

    // Both limits are cleared, so the second start has no frame or screenshot of its own that
    // would force a draw. The same App is started again after its Run has ended.
    config.Frames.reset();
    config.ScreenshotEvery = 0;
    StartReal();
    app.SetDrawOnDemand(true);
    ASSERT_TRUE(app.Frame());
    // On demand, even the first frame after a start stays undrawn until RequestDraw asks for one.
    EXPECT_EQ(app.FramesDrawn(), 0u);
    app.RequestDraw();
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.FramesDrawn(), 1u) << "asked for, though the same picture";
}

}  // namespace
}  // namespace cv
