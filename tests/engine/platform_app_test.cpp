// The app loop on a headless window: the order of the frame's steps, frame limits, scripted
// input, screenshots, and what the app installs into the UI while it runs.
#include "engine/platform/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    void Start() override {
        Scheduler::Main().Repeat(this, 0.0f, 0.0f, [] { Note("scheduler"); });
        RoutineRunner::Main().Start(this, Loop());
        TweenManager::Main().TweenFloat(this, 0.0f, 1.0f, 100.0f, [](float) { Note("tween"); });
    }
    void Update(float) override { Note("update"); }
    void OnDestroy() override {
        Scheduler::Main().CancelAll(this);
        RoutineRunner::Main().StopAll(this);
        TweenManager::Main().KillTarget(this);
    }

private:
    static Routine Loop() {
        while (true) {
            co_await WaitFrame{};
            Note("routine");
        }
    }
};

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
    blue->SetRaycastTarget(false);
    corner->GetRectTransform()->SetFixed({0, 0}, {100, 100}, {200, 200}, {0.5f, 0.5f});
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        folder = testing_support::TestFolder("cv_app_");
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "icons.json") << R"({"gem": {"emoji": "💎"}, "wide": {"image": "wide.png"}})";
        PixelImage wide;
        wide.Width = 20;
        wide.Height = 10;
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
        app.Shutdown();
        journal = nullptr;
        SceneManager::Main().Reset();
        Scheduler::Main().Clear();
        RoutineRunner::Main().Clear();
        TweenManager::Main().Clear();
        Time::Reset();  // the app ran frames; later tests expect a fresh clock
        fs::remove_all(folder);
    }

    void Start() {
        std::string error;
        ASSERT_TRUE(app.Init(config, &error)) << error;
        SceneManager::Main().LoadScene("red");
        SceneManager::Main().LoadPendingNow();
    }

    // The journal of one frame (Time::frameCount), without the frame suffix.
    std::vector<std::string> FrameLines(std::uint64_t frame) const {
        std::vector<std::string> out;
        const std::string suffix = "@" + std::to_string(frame);
        for (const std::string& line : lines) {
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
    tap.From = tap.To = {135, 240};
    tap.Frame = 3;
    config.Gestures = {tap};
    Start();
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
    EXPECT_NEAR(Time::time - start, 1.0, 1e-9);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(sceneAtQuit) << "quit listeners (the save) run before the scenes go";
    EXPECT_EQ(SceneManager::Main().ActiveScene(), nullptr);
    app.Shutdown();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(app.Frame());
}

TEST_F(AppTest, RequestQuitEndsTheLoopAfterTheCurrentFrame) {
    Start();
    int frames = 0;
    app.OnFrame.Subscribe([&] {
        if (++frames == 2) app.RequestQuit();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(frames, 2);
}

TEST_F(AppTest, HeadlessFramesStepBySixtiethsWithoutAFixedDt) {
    config.Frames = 2;
    Start();
    app.Run();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60.0f);
}

TEST_F(AppTest, WritesTheLastFrameAndEveryKthFrame) {
    config.Frames = 5;
    config.Screenshot = (folder / "out" / "last.png").string();  // the folder is made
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
    EXPECT_EQ(last.At(60, 470), (Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(fs::exists(folder / "every" / "frame_00002.png"));
    EXPECT_TRUE(fs::exists(folder / "every" / "frame_00004.png"));
    EXPECT_FALSE(fs::exists(folder / "every" / "frame_00001.png"));
    EXPECT_FALSE(fs::exists(folder / "every" / "frame_00005.png"));
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    config.Frames = 1;
    std::ofstream(folder / "taken") << "a file, not a folder";
    config.Screenshot = (folder / "taken" / "x.png").string();
    std::string error;
    EXPECT_FALSE(app.Init(config, &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;

    config.Screenshot = (folder / "fine.png").string();
    Start();
    fs::remove(folder / "icons.json");
    fs::create_directories(folder / "fine.png");  // now a folder: writing the PNG fails
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "fine.png"));
}

TEST_F(AppTest, InstallsTheRealTextMeasurerIconAspectsAndScreenSizeWhileRunning) {
    Start();
    EXPECT_NE(dynamic_cast<const SdlTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("wide"), 2.0f);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("gem"), 1.0f);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("unknown_icon"), 1.0f);
    EXPECT_EQ(Screen::Size(), (Vec2{270, 480}));
    EXPECT_EQ(app.ScreenSize(), (Vec2{270, 480}));
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.LastDrawList().ScreenSize, (Vec2{270, 480}));
    EXPECT_GE(app.LastDrawList().Size(), 2u);
    app.Shutdown();
    EXPECT_EQ(dynamic_cast<const SdlTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    EXPECT_FLOAT_EQ(IconMetrics::Aspect("wide"), 1.0f);
}

TEST_F(AppTest, QuitEventsFromTheWindowStopTheLoop) {
    Start();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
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
    EXPECT_EQ(down, (std::vector<bool>{false, true, true, true, false, false}));
}

}  // namespace
}  // namespace cv
