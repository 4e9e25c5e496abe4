#include "shell/game_hooks.h"

#include <string>

#include "economy/timer_controller.h"
#include "engine/platform/app.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "shell/analytics_controller.h"
#include "shell/dev_overlay.h"
#include "shell/game_save_controller.h"
#include "shell/singleton_utility.h"
#include "shell/tovrik_gameplay_test_suite.h"

namespace cv {
namespace {

// Only the controller start-up made: the hooks never create one themselves.
SaveController* RunningSaveController() {
    return GameSaveControllerStarted() ? SaveController::Instance() : nullptr;
}

const int hooksOwner = 0;

}  // namespace

void GameHooks::Install(App& app) {
    Scheduler::Main().CancelAll(&hooksOwner);
    Scheduler::Main().Repeat(&hooksOwner, 0.0f, 0.0f, [] { BeforeScenes(); });
    app.OnFrame.Subscribe([] { AfterScenes(Time::deltaTime); });
    app.OnFocus.Subscribe([](bool focused) { Focus(focused); });
    app.OnPause.Subscribe([](bool paused) { Pause(paused); });
    app.OnQuit.Subscribe([] { Quit(); });
    app.OnKeyDown.Subscribe([](const std::string& key) { Key(key); });
}

void GameHooks::BeforeScenes() {
    if (SaveController* save = RunningSaveController()) save->Update(Time::deltaTime, Time::frameCount);
    // Timers advance before the scenes, so a screen reads this frame's shovels and boost.
    if (TimerController* timers = TimerController::Instance()) timers->Update(Time::deltaTime);
}

void GameHooks::AfterScenes(float deltaTime) {
    if (AdsController* ads = AdsController::Current()) ads->Update(deltaTime);
    if (AnalyticsController* analytics = AnalyticsController::Current()) analytics->Update(deltaTime);
}

void GameHooks::Focus(bool hasFocus) {
    if (SaveController* save = RunningSaveController()) save->OnApplicationFocus(hasFocus);
    if (TimerController* timers = TimerController::Instance()) timers->OnApplicationFocus(hasFocus);
}

void GameHooks::Pause(bool paused) {
    if (SaveController* save = RunningSaveController()) save->OnApplicationPause(paused);
}

void GameHooks::Quit() {
    if (SingletonUtility::IsApplicationQuit) return;
    SingletonUtility::MarkApplicationQuit();
    // Screens save their own state when they go (the village stores its leave time).
    SceneManager::Main().UnloadAll();
    if (GameSaveControllerStarted()) SaveController::Destroy();
    TimerController::ResetInstance();
    // The service bridge goes now, analytics before the ads it listens to, while everything it
    // touches is still alive; left to the end of the process the order would be arbitrary.
    AnalyticsController::ResetInstance();
    AdsController::ResetInstance();
}

void GameHooks::Key(std::string_view keyName) {
    if (!TovrikGameplayTestSuite::HasInstance()) return;
    if (auto* overlay = dynamic_cast<DevOverlay*>(TovrikGameplayTestSuite::Instance()))
        overlay->HandleKey(keyName);
}

}  // namespace cv
