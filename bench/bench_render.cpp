// Rendering cost of the real screens on the headless software renderer at 540 x 960, as players
// see them:
//   Startup   the start-up screen ("Initial") while it opens the save
//   Village   the village screen of village_5, every building built, the upgrade window open
//   Gallery   the widget gallery ("gallery")
//   Layout    the village_5 layout preview ("layout:village_5"), the busiest world
// Benchmarks, each reporting median_ms:
//   BM_RenderOnly/<screen>        rasterising one frame's draw list alone (flushed, not presented);
//                                 covered_px: shadow pixels left out under opaque panels
//   BM_Frame/<screen>             one whole frame (updates, draw list, render, present), with
//                                 allocs_per_frame: operator new calls per frame, averaged
//   BM_DrawAndRender/<screen>     building the draw list and rendering it (the scene unchanged),
//                                 with allocs_per_frame for that part alone
//   BM_StartupToFirstFrame        window, fonts, icon map, start-up scene and its first frame
// Allocations are counted by this program's own operator new; SDL's mallocs are not counted.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "engine/draw/draw_builder.h"
#include "engine/platform/app.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "persistence/save_controller.h"
#include "shell/data_files.h"
#include "shell/game_hooks.h"
#include "shell/game_save_controller.h"
#include "shell/game_scenes.h"
#include "village/building_view_controller.h"
#include "village/layout/layout_preview_scene.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/location_visual_controller.h"
#include "village/widgets/widget_gallery.h"
#include "village/windows/upgrade_window.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// The replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;

enum ScreenId { Startup, Village, Gallery, Layout };
const char* const ScreenNames[] = {"Startup", "Village", "Gallery", "Layout"};

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The game as main() starts it, headless, with a fresh save in a temporary folder, showing one
// of the screens.
class ScreenBench {
  public:
    // The start-up screen is shown for `startupFrames` frames before it is measured.
    bool Start(ScreenId id, int startupFrames = 20) {
        cv::Log::SetEcho(false);
        saves = std::filesystem::temp_directory_path() / "cv-bench-render";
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
        cv::RegisterWidgetGallery(scenes);
        cv::RegisterLayoutPreviews(scenes, CAT_VILLAGE_SOURCE_DATA_DIR, data.Balance.get());
        cv::AppConfig config;
        config.Window.Headless = true;
        config.Window.Width = 540;
        config.Window.Height = 960;
        config.DataDir = CAT_VILLAGE_SOURCE_DATA_DIR;
        config.FixedDt = 1.0f / 60.0f;
        std::string error;
        if (!app.Init(config, &error)) return false;
        cv::GameHooks::Install(app);
        switch (id) {
            case Startup:
                return OpenStartup(startupFrames);
            case Village:
                return OpenVillage();
            case Gallery:
                return OpenScene(cv::GallerySceneName, 180);
            case Layout:
                return OpenScene(std::string(cv::LayoutPreviewScenePrefix) + "village_5", 180);
        }
        return false;
    }

    void Stop() {
        app.Shutdown();
        cv::ResetGameSaveController();
        cv::SceneManager::Main().Reset();
        std::filesystem::remove_all(saves);
    }

    bool OnStartScreen() const {
        const cv::Scene* scene = cv::SceneManager::Main().ActiveScene();
        return scene != nullptr && scene->Name() == cv::InitialSceneName;
    }

    cv::App app;

  private:
    bool OpenScene(const std::string& name, int frames) {
        cv::SceneManager& scenes = cv::SceneManager::Main();
        scenes.LoadScene(name);
        scenes.LoadPendingNow();
        for (int i = 0; i < frames; ++i) app.Frame();  // on-show animations end, caches warm
        return true;
    }

    // The start-up opens the village after a second or so: its screen is caught half-way, the
    // clouds drifting and the paws lighting up.
    bool OpenStartup(int frames) {
        OpenScene(cv::InitialSceneName, frames);
        return OnStartScreen();
    }

    bool OpenVillage() {
        cv::SaveController* save = cv::GameSaveController();
        if (save == nullptr) return false;
        cv::Player* player = save->Player();
        player->CurrentLocationId = "village_5";
        OpenScene(cv::LocationSceneName, 10);
        // Every building built and staffed, so every info panel and cat is at work.
        if (cv::Location* village = player->CurrentLocation()) {
            for (const auto& slot : village->Slots) {
                cv::Building& b = *slot->Building;
                if (b.rank == 0) b.SetRank(1);
                if (b.info != nullptr) b.SetWorkers(b.info->WorkerRequired);
            }
        }
        const cv::Scene* scene = cv::SceneManager::Main().ActiveScene();
        cv::Node* n = scene != nullptr ? scene->Find("LocationViewController") : nullptr;
        auto* screen = n != nullptr ? n->GetComponent<cv::LocationViewController>() : nullptr;
        if (screen == nullptr || screen->VisualController() == nullptr) return false;
        for (cv::BuildingViewController* view : screen->VisualController()->BuildingViewControllers()) {
            if (view->Building() != nullptr && view->SlotId().rfind("sawmill", 0) == 0) {
                screen->OnBuildingClick(view);
                break;
            }
        }
        for (int i = 0; i < 180; ++i) app.Frame();  // the camera settles, the window has opened
        return screen->Wiring().upgradeWindow->IsShown();
    }

    std::filesystem::path saves;
    cv::BalanceLoadResult data;
};

void Flush(cv::App& app) {
    // SDL queues draw calls until present; flushing makes the rasterising happen here.
    SDL_RenderFlush(app.GetRenderer().SdlRenderer());
}

void BM_RenderOnly(benchmark::State& state) {
    const auto id = static_cast<ScreenId>(state.range(0));
    state.SetLabel(ScreenNames[id]);
    ScreenBench bench;
    if (!bench.Start(id)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    const cv::DrawList list = bench.app.LastDrawList();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench.app.GetRenderer().Render(list);
        Flush(bench.app);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    state.counters["commands"] = static_cast<double>(list.Size());
    state.counters["covered_px"] = static_cast<double>(bench.app.GetRenderer().LastStats().CoveredPixelsSkipped);
    bench.Stop();
}
BENCHMARK(BM_RenderOnly)
    ->ArgName("screen")
    ->DenseRange(Startup, Layout)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

void BM_Frame(benchmark::State& state) {
    const auto id = static_cast<ScreenId>(state.range(0));
    state.SetLabel(ScreenNames[id]);
    ScreenBench bench;
    if (!bench.Start(id)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    std::vector<double> times;
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        bench.app.Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        allocated += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["median_ms"] = Median(times);
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(times.size());
    bench.Stop();
}
// The start-up screen moves on to the village within the frames measured, so it has no whole-
// frame figure.
BENCHMARK(BM_Frame)->ArgName("screen")->DenseRange(Village, Layout)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DrawAndRender(benchmark::State& state) {
    const auto id = static_cast<ScreenId>(state.range(0));
    state.SetLabel(ScreenNames[id]);
    ScreenBench bench;
    if (!bench.Start(id)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    cv::DrawList list;
    cv::SceneManager& scenes = cv::SceneManager::Main();
    // Once to size the list's own storage, as the app's list is after its first frames.
    cv::BuildDrawList(scenes, bench.app.ScreenSize(), list);
    std::vector<double> times;
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        cv::BuildDrawList(scenes, bench.app.ScreenSize(), list);
        bench.app.GetRenderer().Render(list);
        Flush(bench.app);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        allocated += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["median_ms"] = Median(times);
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(times.size());
    bench.Stop();
}
BENCHMARK(BM_DrawAndRender)
    ->ArgName("screen")
    ->DenseRange(Startup, Layout)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

void BM_StartupToFirstFrame(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        ScreenBench bench;
        if (!bench.Start(Startup, 1)) {
            state.SkipWithError("the start-up screen did not open");
            return;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        bench.Stop();
    }
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
