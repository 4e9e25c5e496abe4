// The village screen as players see it: the largest village (village_5) with every building
// built and the upgrade window open on a production building, on the headless software
// renderer at 540 x 960.
//   BM_VillageFrameWithoutRender  simulation, quests, layout and the draw list of one frame
//   BM_VillageFrame               one whole frame (the above, render and present)
//   BM_VillageRenderOnly          rasterising that frame's draw list alone
// Each reports median_ms; the frame also reports draw commands and resident memory.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "engine/draw/draw_builder.h"
#include "engine/platform/app.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"
#include "persistence/save_controller.h"
#include "shell/data_files.h"
#include "shell/game_hooks.h"
#include "shell/game_save_controller.h"
#include "shell/game_scenes.h"
#include "village/building_view_controller.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/location_visual_controller.h"
#include "village/windows/upgrade_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
    }
    return 0.0;
}

// A running game on the village screen of village_5, the upgrade window open.
class VillageBench {
  public:
    bool Start() {
        cv::Log::SetEcho(false);
        saves = std::filesystem::temp_directory_path() / "cv-bench-village";
        std::filesystem::remove_all(saves);
        std::filesystem::create_directories(saves);
        setenv("CAT_VILLAGE_DATA_DIR", saves.c_str(), 1);
        data = cv::LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        if (!data.Ok()) return false;
        cv::GameContext::SetBalance(data.Balance.get());
        cv::SceneManager& scenes = cv::SceneManager::Main();
        scenes.Reset();
        cv::GameStartOptions options;
        options.GameData = data.Balance.get();
        cv::RegisterGameScenes(scenes, options);
        cv::RegisterLocationScene(scenes, data.Balance.get());
        cv::AppConfig config;
        config.Window.Headless = true;
        config.Window.Width = 540;
        config.Window.Height = 960;
        config.DataDir = CAT_VILLAGE_SOURCE_DATA_DIR;
        config.FixedDt = 1.0f / 60.0f;
        std::string error;
        if (!app.Init(config, &error)) return false;
        cv::GameHooks::Install(app);
        cv::SaveController* save = cv::GameSaveController();
        if (save == nullptr) return false;
        cv::Player* player = save->Player();
        player->CurrentLocationId = "village_5";
        scenes.LoadScene(cv::LocationSceneName);
        scenes.LoadPendingNow();
        for (int i = 0; i < 10; ++i) app.Frame();
        // Every building built and staffed, so every info panel and cat is at work.
        if (cv::Location* village = player->CurrentLocation()) {
            for (const auto& slot : village->Slots) {
                cv::Building& b = *slot->Building;
                if (b.rank == 0) b.SetRank(1);
                if (b.info != nullptr) b.SetWorkers(b.info->WorkerRequired);
            }
        }
        screen = FindScreen();
        if (screen == nullptr || screen->VisualController() == nullptr) return false;
        for (cv::BuildingViewController* view : screen->VisualController()->BuildingViewControllers()) {
            if (view->Building() != nullptr && view->SlotId().rfind("sawmill", 0) == 0) {
                screen->OnBuildingClick(view);
                break;
            }
        }
        for (int i = 0; i < 180; ++i) app.Frame();  // the camera settles, caches warm
        return screen->Wiring().upgradeWindow->IsShown();
    }

    // One frame in the app loop's order without rendering it.
    void FrameWithoutRender() {
        cv::Time::BeginFrame(1.0f / 60.0f);
        cv::Scheduler::Main().Update(cv::Time::deltaTime);
        cv::GameHooks::BeforeScenes();
        cv::RoutineRunner::Main().Update(cv::Time::deltaTime, cv::Time::unscaledDeltaTime);
        cv::SceneManager::Main().UpdateComponents(cv::Time::deltaTime);
        cv::TweenManager::Main().Update(cv::Time::deltaTime, cv::Time::unscaledDeltaTime);
        app.OnFrame();
        cv::SceneManager::Main().ProcessEndOfFrame();
        cv::BuildDrawList(cv::SceneManager::Main(), app.ScreenSize(), list);
    }

    void Stop() {
        app.Shutdown();
        cv::ResetGameSaveController();
        cv::SceneManager::Main().Reset();
        std::filesystem::remove_all(saves);
    }

    cv::App app;
    cv::DrawList list;

  private:
    static cv::LocationViewController* FindScreen() {
        const cv::Scene* scene = cv::SceneManager::Main().ActiveScene();
        cv::Node* n = scene != nullptr ? scene->Find("LocationViewController") : nullptr;
        return n != nullptr ? n->GetComponent<cv::LocationViewController>() : nullptr;
    }

    std::filesystem::path saves;
    cv::BalanceLoadResult data;
    cv::LocationViewController* screen = nullptr;
};

void BM_VillageFrameWithoutRender(benchmark::State& state) {
    VillageBench bench;
    if (!bench.Start()) {
        state.SkipWithError("the village screen did not open");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.FrameWithoutRender();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    state.counters["commands"] = static_cast<double>(bench.list.Size());
    bench.Stop();
}
BENCHMARK(BM_VillageFrameWithoutRender)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_VillageFrame(benchmark::State& state) {
    VillageBench bench;
    if (!bench.Start()) {
        state.SkipWithError("the village screen did not open");
        return;
    }
    state.counters["rss_MB"] = ResidentMegabytes();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.app.Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    bench.Stop();
}
BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_VillageRenderOnly(benchmark::State& state) {
    VillageBench bench;
    if (!bench.Start()) {
        state.SkipWithError("the village screen did not open");
        return;
    }
    const cv::DrawList list = bench.app.LastDrawList();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.app.GetRenderer().Render(list);
        // SDL queues draw calls until present; flushing makes the rasterising happen here.
        SDL_RenderFlush(bench.app.GetRenderer().SdlRenderer());
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    bench.Stop();
}
BENCHMARK(BM_VillageRenderOnly)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
