#pragma once
// A clean game world for shell and widget tests: every engine singleton reset, preferences in a
// fresh temp folder (also the data folder, so nothing touches the real one), a fixed game clock,
// a seeded random source, and frames stepped in the app loop's order with exact frame times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/device/random.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"
#include "engine/ui/rect_transform.h"
#include "localisation/localizator.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "shell/ads_local_service.h"
#include "shell/analytics_controller.h"
#include "shell/dev_actions.h"
#include "shell/game_hooks.h"
#include "shell/game_save_controller.h"
#include "shell/scene_switcher.h"
#include "shell/singleton_utility.h"

namespace cv::test {

class ShellWorld : public ::testing::Test {
  protected:
    static constexpr float Dt = 1.0f / 60.0f;
    static constexpr std::int64_t FixedClock = 1'700'000'000;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cv-shell-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) folder = made;
        if (const char* old = std::getenv("CAT_VILLAGE_DATA_DIR")) previousDataDir = old;
        setenv("CAT_VILLAGE_DATA_DIR", folder.c_str(), 1);
        ResetEverything();
        // The shipped game data and texts, wherever the tests run from (not the working folder).
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        PrefsStore::SetShared(std::make_shared<PrefsStore>(folder / PrefsStore::FileName));
        SaveController::SetClock([] { return FixedClock; });
        InputSystem::Main().SetScreenSize({540.0f, 960.0f});
        Random::Seed(7);
    }

    void TearDown() override {
        ResetEverything();
        PrefsStore::SetShared(nullptr);
        if (previousDataDir) {
            setenv("CAT_VILLAGE_DATA_DIR", previousDataDir->c_str(), 1);
        } else {
            unsetenv("CAT_VILLAGE_DATA_DIR");
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static void ResetEverything() {
        Log::SetEcho(false);
        Log::ClearHistory();
        SceneManager::Main().Reset();
        Node::ProcessPendingDestroys();
        Templates::Clear();
        Scheduler::Main().Clear();
        RoutineRunner::Main().Clear();
        TweenManager::Main().Clear();
        InputSystem::Main().Reset();
        Time::Reset();
        SceneSwitcher::Reset();
        SingletonUtility::Reset();
        AnalyticsController::ResetInstance();
        AdsController::ResetInstance();
        ResetGameSaveController();
        TimerController::ResetInstance();
        dev::ResetGameClock();
        GameContext::Reset();
        Localizator::Reset();
    }

    // One frame in the app loop's order.
    void Step(float dt = Dt) {
        Time::BeginFrame(dt);
        Scheduler::Main().Update(Time::deltaTime);
        GameHooks::BeforeScenes();
        RoutineRunner::Main().Update(Time::deltaTime, Time::unscaledDeltaTime);
        SceneManager& scenes = SceneManager::Main();
        scenes.UpdateComponents(Time::deltaTime);
        TweenManager::Main().Update(Time::deltaTime, Time::unscaledDeltaTime);
        GameHooks::AfterScenes(Time::deltaTime);
        scenes.ProcessEndOfFrame();
    }

    // Frames of dt until `seconds` of frame time have passed.
    void StepFor(double seconds, float dt = Dt) {
        const double end = Time::time + seconds - 1e-6;
        while (Time::time < end) Step(dt);
    }

    // Frames until the condition holds; false when it did not within maxSeconds.
    template <typename F>
    bool StepUntil(F&& condition, double maxSeconds, float dt = Dt) {
        const double end = Time::time + maxSeconds;
        while (!condition()) {
            if (Time::time >= end) return false;
            Step(dt);
        }
        return true;
    }

    // Window pixels of the centre of a UI node.
    static Vec2 WindowPointOf(const Node* node) {
        const RectTransform* rt = node->GetRectTransform();
        return Screen::ScreenToWindow(rt->GetScreenRect().Center());
    }
    // A press and release on the node's centre, through the input system.
    static void Tap(const Node* node) {
        const Vec2 at = WindowPointOf(node);
        InputSystem& input = InputSystem::Main();
        input.PointerDown(0, at);
        input.PointerUp(0, at);
    }

    std::string ActiveSceneName() const {
        const Scene* scene = SceneManager::Main().ActiveScene();
        return scene != nullptr ? scene->Name() : std::string();
    }

    // Stores a player as the saved game.
    void StoreSavedPlayer(const Player& player) {
        PrefsStore& prefs = PrefsStore::Shared();
        prefs.SetString("player", EncodePlayer(player));
        ASSERT_TRUE(prefs.Save());
    }
    void StoreSavedText(const std::string& text) {
        PrefsStore& prefs = PrefsStore::Shared();
        prefs.SetString("player", text);
        ASSERT_TRUE(prefs.Save());
    }
    // The saved text as it is in the file (read through a second store).
    std::optional<std::string> StoredText(const std::string& key = "player") const {
        PrefsStore fresh(folder / PrefsStore::FileName);
        if (!fresh.HasKey(key)) return std::nullopt;
        return fresh.GetString(key);
    }
    std::size_t StoredKeyCount(std::initializer_list<const char*> keys) const {
        PrefsStore fresh(folder / PrefsStore::FileName);
        std::size_t n = 0;
        for (const char* key : keys) n += fresh.HasKey(key) ? 1 : 0;
        return n;
    }

    // An ads service that becomes ready after `delay` seconds of frames.
    static LocalRewardedVideoService* InstallAds(float delay) {
        LocalAdsSettings settings;
        settings.InitialiseDelay = delay;
        auto service = std::make_unique<LocalRewardedVideoService>(settings);
        LocalRewardedVideoService* raw = service.get();
        AdsController::Install(std::move(service));
        return raw;
    }

    // Game data with two villages and the castle.
    static std::unique_ptr<Balance> TwoVillages() {
        auto balance = std::make_unique<Balance>();
        for (const char* id : {"village_1", "village_2"}) {
            auto info = std::make_unique<LocationInfo>();
            info->Id = id;
            balance->Locations.push_back(std::move(info));
        }
        balance->Castle = std::make_unique<LocationInfo>();
        balance->Castle->Id = "castle";
        return balance;
    }

    std::filesystem::path folder;

  private:
    std::optional<std::string> previousDataDir;
};

}  // namespace cv::test
