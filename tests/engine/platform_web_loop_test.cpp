// What the web version's loop and page need from the app, checked on a headless window: the
// whole run through RunLoop (its desktop path), the frame plan as display refreshes, the
// notices a hidden page raises at once, and fingers landing where they touch at the window's
// size, before and after the page resizes it.
#include "engine/platform/web_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"
#include "platform_temp_folder.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

TEST(WebLoop, AFramePeriodIsAWholeNumberOfDisplayRefreshes) {
    const struct {
        double period;
        int refreshes;
    } cases[] = {
        {0.0, 1},                      // unpaced: every refresh
        {1.0 / 60.0, 1},               // the full rate
        {1.0 / 120.0, 1},              // faster than the display: still one
        {1.0 / 15.0, 4},               // the idle rate
        {1.0 / 10.0, 6},               // unfocused
        {1.0 / 4.0, 15},               // the slowest policy rate
        {5.0, 60},                     // never more than a second between frames
        {-1.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(web_loop::RefreshesPerFrame(c.period), c.refreshes) << c.period;
}

class WebLoopAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        folder = testing_support::TestFolder("cv_webloop_");
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "icons.json") << "{}";
        SceneManager::Main().Reset();
        config.Window.Headless = true;
        config.Window.Width = 270;
        config.Window.Height = 480;
        config.DataDir = folder;
    }
    void TearDown() override {
        app.Shutdown();
        SceneManager::Main().Reset();
        Scheduler::Main().Clear();
        RoutineRunner::Main().Clear();
        TweenManager::Main().Clear();
        Time::Reset();
        fs::remove_all(folder);
    }
    void Start() {
        std::string error;
        ASSERT_TRUE(app.Init(config, &error)) << error;
    }
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Where pointer `id` is, in window pixels (y down).
    static Vec2 PointerAt(int id) {
        Vec2 screen;
        EXPECT_TRUE(InputSystem::Main().GetPointerPosition(id, screen)) << "pointer " << id << " is not down";
        return Screen::ScreenToWindow(screen);
    }

    fs::path folder;
    AppConfig config;
    App app;
};

// The owner of a run: journals what happens to it.
class JournalOwner : public LoopOwner {
public:
    JournalOwner(App& app, std::vector<std::string>& journal) : app(app), journal(journal) {}
    ~JournalOwner() override { journal.push_back("owner gone"); }
    App& LoopApp() override { return app; }
    int Finish(int appCode) override {
        journal.push_back("finish " + std::to_string(appCode));
        return 40 + appCode;
    }

private:
    App& app;
    std::vector<std::string>& journal;
};

TEST_F(WebLoopAppTest, OnTheDesktopRunLoopRunsEveryFrameThenTheEndingInOrder) {
    config.Frames = 3;
    Start();
    std::vector<std::string> journal;
    app.OnFrame.Subscribe([&] { journal.push_back("frame"); });
    app.OnQuit.Subscribe([&] { journal.push_back("quit"); });
    const std::optional<int> code = RunLoop(std::make_unique<JournalOwner>(app, journal));
    ASSERT_TRUE(code.has_value()) << "a desktop run is over when RunLoop returns";
    EXPECT_EQ(*code, 40) << "Finish decides the exit code";
    EXPECT_EQ(journal, (std::vector<std::string>{"frame", "frame", "frame", "quit", "finish 0", "owner gone"}));
}

TEST_F(WebLoopAppTest, AHiddenPageRaisesTheFocusAndPauseNoticesAtOnce) {
    Start();
    std::vector<std::string> notices;
    app.OnFocus.Subscribe([&](bool focused) { notices.push_back(focused ? "focus" : "blur"); });
    app.OnPause.Subscribe([&](bool paused) { notices.push_back(paused ? "pause" : "resume"); });
    app.OnSaveRequested.Subscribe([&] { notices.push_back("save"); });
    ASSERT_TRUE(app.Frame());
    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    ASSERT_TRUE(app.Frame());
    ASSERT_TRUE(InputSystem::Main().AnyPointerDown());

    app.SetPageHidden(true);  // between frames: a hidden page may never run another
    EXPECT_EQ(notices, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_FALSE(InputSystem::Main().AnyPointerDown()) << "a finger lifted while away must not stay down";
    EXPECT_FALSE(app.IsSeen());
    app.SetPageHidden(true);  // pagehide after visibilitychange: told once is enough
    EXPECT_EQ(notices.size(), 2u);

    app.SetPageHidden(false);
    EXPECT_EQ(notices, (std::vector<std::string>{"blur", "pause", "resume"}));
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(notices, (std::vector<std::string>{"blur", "pause", "resume", "focus"}))
        << "the focus comes back with the next frame's events";
    EXPECT_TRUE(app.IsSeen());

    app.RequestSave();
    EXPECT_EQ(notices.back(), "save");
}

TEST_F(WebLoopAppTest, FingersLandWhereTheyTouchAtTheWindowsSizeAndAfterAResize) {
    Start();
    ASSERT_TRUE(app.Frame());
    PushFinger(SDL_FINGERDOWN, 11, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 12, 1.0f, 1.0f);
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(PointerAt(0), (Vec2{135, 120}));
    EXPECT_EQ(PointerAt(1), (Vec2{270, 480}));
    PushFinger(SDL_FINGERUP, 11, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 12, 1.0f, 1.0f);
    ASSERT_TRUE(app.Frame());

    // The page turned the phone (or its column changed): the window follows the canvas.
    SDL_SetWindowSize(app.GetWindow().SdlWindow(), 390, 844);
    ASSERT_TRUE(app.Frame());
    ASSERT_EQ(app.ScreenSize(), (Vec2{390, 844}));
    PushFinger(SDL_FINGERDOWN, 13, 0.5f, 0.5f);
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(PointerAt(0), (Vec2{195, 422}));
    PushFinger(SDL_FINGERMOTION, 13, 0.1f, 0.9f);
    ASSERT_TRUE(app.Frame());
    const Vec2 moved = PointerAt(0);
    EXPECT_NEAR(moved.x, 39.0f, 0.01f);
    EXPECT_NEAR(moved.y, 759.6f, 0.01f);
}

}  // namespace
}  // namespace cv
