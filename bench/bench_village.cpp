// The village screen as players see it: the largest village (village_5) with every building
// built and the upgrade window open on a production building, on the headless software
// renderer at 540 x 960.
//   BM_VillageFrameWithoutRender  simulation, quests, layout and the draw list of one frame
//   BM_VillageFrame               one whole frame (the above, render and present)
//   BM_VillageRenderOnly          rasterising that frame's draw list alone
//   BM_LargeVillageFrameWithoutRender/N
//                                 the first, in a village_5 grown to N buildings (10, 40, 160):
//                                 its ten buildings and everything around them repeated N / 10
//                                 times along the map, in the balance and in a generated layout
//                                 read from a temporary data folder; 10 is the shipped village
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
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/game_data.h"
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

// Takes the samples by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: 600 samples yield index 300, the 301st smallest. No samples give
// 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Reads the process's own status from Linux's proc file system; where that file or its VmRSS line
// is absent the result is 0.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is 6 characters long; atof skips the blanks after it and stops at the unit, so
        // a line with 204800 kB gives 200.
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // kB
    }
    return 0.0;
}

constexpr const char* grownVillageId = "village_5";
// Serves both as the divisor that turns a requested size into copies and as the slot count
// GrowVillage insists on, so it has to change together with the balance.
constexpr int shippedBuildings = 10;  // village_5's slots in the shipped balance

// The ids of the copy'th repetition (0 keeps the shipped ids, so the quests still find their slots).
std::string CopyId(const std::string& id, int copy) {
    // The suffix counts from 2: copy 1 of "sawmill_1" becomes "sawmill_1_2". It goes at the end so
    // that the id's prefix, by which Start looks for a sawmill, survives.
    return copy == 0 ? id : id + "_" + std::to_string(copy + 1);
}

// Moves a point written as [x, y] along y in place; a value of another form is left as it is.
void ShiftPoint(nlohmann::json& point, float dy) {
    if (point.is_array() && point.size() == 2) point[1] = point[1].get<float>() + dy;
}

// The layout of `copies` villages stacked along y on one ground, centred like the original.
nlohmann::json StackedLayout(const nlohmann::json& village, int copies) {
    // Starting from a full copy carries over the settings that are not rewritten below.
    nlohmann::json out = village;
    const float height = village.at("Ground").at("Size")[1].get<float>();
    out["Ground"]["Size"][1] = height * static_cast<float>(copies);
    // The lists are emptied first because the loop below adds copy 0 as well; keeping the old
    // entries would leave a second, unshifted set.
    for (const char* list : {"Buildings", "Decorations", "Waypoints", "Clouds"}) out[list] = nlohmann::json::array();
    out["Ground"]["Shapes"] = nlohmann::json::array();
    // Spreads the copies evenly around zero. With a height of 1000 and 4 copies the shifts are
    // -1500, -500, 500 and 1500; with one copy the shift is 0, so the layout keeps its positions.
    const auto offset = [&](int copy) { return height * (static_cast<float>(copy) - 0.5f * (copies - 1)); };
    for (int copy = 0; copy < copies; ++copy) {
        const float dy = offset(copy);
        // Each element is taken by value, here and in the loops below, so the edits and the move
        // leave the source intact for the next copy.
        for (nlohmann::json shape : village.at("Ground").at("Shapes")) {
            if (shape.contains("Center")) ShiftPoint(shape["Center"], dy);
            if (shape.contains("Points"))
                for (auto& point : shape["Points"]) ShiftPoint(point, dy);
            out["Ground"]["Shapes"].push_back(std::move(shape));
        }
        for (nlohmann::json building : village.at("Buildings")) {
            // GrowVillage names its slots with the same function and copy number, and this match
            // is what ties a placed building to its slot in the balance.
            building["SlotId"] = CopyId(building["SlotId"].get<std::string>(), copy);
            ShiftPoint(building["Position"], dy);
            out["Buildings"].push_back(std::move(building));
        }
        for (nlohmann::json decoration : village.at("Decorations")) {
            ShiftPoint(decoration["Position"], dy);
            out["Decorations"].push_back(std::move(decoration));
        }
        for (nlohmann::json waypoint : village.at("Waypoints")) {
            waypoint["Id"] = CopyId(waypoint["Id"].get<std::string>(), copy);
            ShiftPoint(waypoint["Position"], dy);
            // Links get the suffix of their own copy, so each repetition keeps its own path
            // network and no link leads from one copy into another.
            if (waypoint.contains("Links"))
                for (auto& link : waypoint["Links"]) link = CopyId(link.get<std::string>(), copy);
            out["Waypoints"].push_back(std::move(waypoint));
        }
        for (nlohmann::json cloud : village.at("Clouds")) {
            ShiftPoint(cloud["Position"], dy);
            out["Clouds"].push_back(std::move(cloud));
        }
    }
    // The number of cats grows with the ground, which keeps their density as in one village.
    if (out.contains("Cats")) out["Cats"]["Count"] = village.at("Cats").at("Count").get<int>() * copies;
    // Follows copy 0, the one with the unsuffixed ids, to its new place; with 4 copies of height
    // 1000 that is 1500 lower in y.
    if (out.contains("LoadCenterPoint")) ShiftPoint(out["LoadCenterPoint"], offset(0));
    return out;
}

// The village's slots repeated in the balance, each copy with its own building records (one
// behaviour belongs to one building record).
bool GrowVillage(cv::Balance& balance, int copies) {
    // Changes the balance in place, so it has to run before the scenes are registered with it.
    // Returns false if the village is absent or its slot count is not the expected one.
    cv::LocationInfo* village = nullptr;
    for (auto& location : balance.Locations) {
        if (location && location->Id == grownVillageId) village = location.get();
    }
    if (village == nullptr || village->Slots.size() != shippedBuildings) return false;
    // A copy is needed because the loop appends to village->Slots, which can reallocate and would
    // invalidate references into it.
    const std::vector<cv::LocationSlotInfo> shipped = village->Slots;
    // Copy 0 is the village already in the balance, so growing to 10 buildings adds nothing here.
    for (int copy = 1; copy < copies; ++copy) {
        for (const cv::LocationSlotInfo& slot : shipped) {
            if (slot.BuildingInfo == nullptr) return false;
            auto building = std::make_unique<cv::BuildingInfo>();
            building->name = CopyId(slot.BuildingInfo->name, copy);
            building->LogicId = slot.BuildingInfo->LogicId;
            building->WorkerRequired = slot.BuildingInfo->WorkerRequired;
            building->Variables = slot.BuildingInfo->Variables;
            building->Ranks = slot.BuildingInfo->Ranks;
            building->Upgrades = slot.BuildingInfo->Upgrades;
            // The slot's other settings are copied whole; the id and the building pointer must
            // then be replaced, or the new slot would share the shipped slot's record.
            cv::LocationSlotInfo grown = slot;
            grown.Id = CopyId(slot.Id, copy);
            // The raw pointer is taken before the record moves into balance.Buildings. Moving a
            // unique_ptr does not move the object, so the pointer stays valid while the balance
            // owns it.
            grown.BuildingInfo = building.get();
            village->Slots.push_back(std::move(grown));
            balance.Buildings.push_back(std::move(building));
        }
    }
    return true;
}

// The shipped data folder, linked entry by entry, with the grown village's layout written out.
bool MakeDataFolder(const std::filesystem::path& source, const std::filesystem::path& folder, int copies) {
    std::error_code ec;
    // Locations is made as a real directory, which creates folder too, because one file in it has
    // to differ from the source.
    std::filesystem::create_directories(folder / "Locations", ec);
    if (ec) return false;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        // Links point at the paths as iterated, so source has to be an absolute path; a relative
        // one would be resolved from the link's own directory.
        if (entry.path().filename() == "Locations") continue;
        if (entry.is_directory())
            std::filesystem::create_directory_symlink(entry.path(), folder / entry.path().filename(), ec);
        else
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename(), ec);
        if (ec) return false;
    }
    const std::string layoutName = std::string(grownVillageId) + ".json";
    for (const auto& entry : std::filesystem::directory_iterator(source / "Locations")) {
        // This file must not be linked: opening the link for writing below would truncate and
        // overwrite the shipped layout itself.
        if (entry.path().filename() == layoutName) continue;
        std::filesystem::create_symlink(entry.path(), folder / "Locations" / entry.path().filename(), ec);
        if (ec) return false;
    }
    std::ifstream in(source / "Locations" / layoutName);
    // Exceptions are switched off, so bad JSON comes back as a discarded value; a file that could
    // not be opened reads as empty input and ends the same way.
    const nlohmann::json village = nlohmann::json::parse(in, nullptr, false);
    if (village.is_discarded()) return false;
    std::ofstream out(folder / "Locations" / layoutName);
    out << StackedLayout(village, copies).dump(1);
    return static_cast<bool>(out);
}

// A running game on the village screen of village_5, the upgrade window open.
class VillageBench {
  public:
    // buildings: 0 for the shipped village, else a multiple of its ten buildings.
    bool Start(int buildings = 0) {
        cv::Log::SetEcho(false);
        saves = std::filesystem::temp_directory_path() / "cv-bench-village";
        // Clearing the folder gives each benchmark the same empty start, whatever an earlier run
        // left behind.
        std::filesystem::remove_all(saves);
        std::filesystem::create_directories(saves);
        setenv("CAT_VILLAGE_DATA_DIR", saves.c_str(), 1);
        // The balance is read from the source folder even for a grown village; it is then extended
        // in memory, and only the layout comes from the generated folder.
        data = cv::LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        if (!data.Ok()) return false;
        std::filesystem::path dataDir = CAT_VILLAGE_SOURCE_DATA_DIR;
        if (buildings > 0) {
            // Only whole villages can be stacked: 40 gives 4 copies, while 25 is refused. A
            // request for 10 gives one copy and still goes through the generated folder.
            if (buildings % shippedBuildings != 0) return false;
            const int copies = buildings / shippedBuildings;
            // Lies inside the save folder, so Stop removes it along with the saves. remove_all
            // deletes the links and not what they point to.
            dataDir = saves / "data";
            if (!GrowVillage(*data.Balance, copies) || !MakeDataFolder(CAT_VILLAGE_SOURCE_DATA_DIR, dataDir, copies))
                return false;
        }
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
        config.DataDir = dataDir.string();
        // The same step as in FrameWithoutRender, so whole frames and frames without rendering
        // advance the game at one pace.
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
        // These frames run on the loaded scene before its buildings are changed and its view
        // controllers looked up.
        for (int i = 0; i < 10; ++i) app.Frame();
        // Every building built and staffed, so every info panel and cat is at work.
        if (cv::Location* village = player->CurrentLocation()) {
            for (const auto& slot : village->Slots) {
                cv::Building& b = *slot->Building;
                // Only unbuilt buildings are raised; a rank the player already has is kept.
                if (b.rank == 0) b.SetRank(1);
                if (b.info != nullptr) b.SetWorkers(b.info->WorkerRequired);
            }
        }
        screen = FindScreen();
        if (screen == nullptr || screen->VisualController() == nullptr) return false;
        // Checks that the generated layout and the grown balance met: 40 requested buildings must
        // have produced 40 views, otherwise the timing would be filed under the wrong size.
        if (buildings > 0 &&
            static_cast<int>(screen->VisualController()->BuildingViewControllers().size()) != buildings)
            return false;
        // A click on the first built-in view of a sawmill slot opens the upgrade window the way a
        // player would.
        for (cv::BuildingViewController* view : screen->VisualController()->BuildingViewControllers()) {
            if (view->Building() != nullptr && view->SlotId().rfind("sawmill", 0) == 0) {
                screen->OnBuildingClick(view);
                break;
            }
        }
        // 180 frames of 1/60 s are three simulated seconds, spent outside the timed loop.
        for (int i = 0; i < 180; ++i) app.Frame();  // the camera settles, caches warm
        // Without the open window the benchmark would time a lighter screen, so that counts as a
        // failed start.
        return screen->Wiring().upgradeWindow->IsShown();
    }

    // One frame in the app loop's order without rendering it.
    void FrameWithoutRender() {
        // Must come first, because the updates below read the delta times from Time.
        cv::Time::BeginFrame(1.0f / 60.0f);
        cv::Scheduler::Main().Update(cv::Time::deltaTime);
        cv::GameHooks::BeforeScenes();
        cv::RoutineRunner::Main().Update(cv::Time::deltaTime, cv::Time::unscaledDeltaTime);
        cv::SceneManager::Main().UpdateComponents(cv::Time::deltaTime);
        cv::TweenManager::Main().Update(cv::Time::deltaTime, cv::Time::unscaledDeltaTime);
        app.OnFrame();
        cv::SceneManager::Main().ProcessEndOfFrame();
        // Built last, after simulation, tweens and end-of-frame work have changed the scene, into
        // a list reused from frame to frame.
        cv::BuildDrawList(cv::SceneManager::Main(), app.ScreenSize(), list);
    }

    // The app is shut down before the save controller and the scenes are reset, and the folder
    // goes last, once the game that used it is gone.
    void Stop() {
        app.Shutdown();
        cv::ResetGameSaveController();
        cv::SceneManager::Main().Reset();
        std::filesystem::remove_all(saves);
    }

    cv::App app;
    cv::DrawList list;

  private:
    // Gives null if there is no active scene, no node of that name or no such component on it;
    // Start treats this as a failure.
    static cv::LocationViewController* FindScreen() {
        const cv::Scene* scene = cv::SceneManager::Main().ActiveScene();
        cv::Node* n = scene != nullptr ? scene->Find("LocationViewController") : nullptr;
        return n != nullptr ? n->GetComponent<cv::LocationViewController>() : nullptr;
    }

    std::filesystem::path saves;
    // Owns the balance that GameContext, the start options and the location scene receive as a raw
    // pointer, so it has to stay alive while the game runs.
    cv::BalanceLoadResult data;
    // Borrowed from the active scene and valid only until that scene is reset.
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
        // The clock is read before push_back runs, so growth of the vector is not part of the
        // sample. The median keeps a few stray slow frames from shifting the result.
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    // The size of the last frame's list, since each frame rebuilds it.
    state.counters["commands"] = static_cast<double>(bench.list.Size());
    bench.Stop();
}
// A fixed count makes each run cover the same ten simulated seconds instead of a span that depends
// on the machine's speed.
BENCHMARK(BM_VillageFrameWithoutRender)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_LargeVillageFrameWithoutRender(benchmark::State& state) {
    VillageBench bench;
    // The argument is never 0 here, so size 10 also takes the generated path and is comparable
    // with 40 and 160.
    if (!bench.Start(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the grown village screen did not open");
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
    state.counters["buildings"] = static_cast<double>(state.range(0));
    bench.Stop();
}
BENCHMARK(BM_LargeVillageFrameWithoutRender)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

void BM_VillageFrame(benchmark::State& state) {
    VillageBench bench;
    if (!bench.Start()) {
        state.SkipWithError("the village screen did not open");
        return;
    }
    // Read after the warm-up frames and before the timed ones, so it shows the opened screen
    // without the samples.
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
    // A copy of the last warm-up frame's list: each iteration rasterises identical commands while
    // the simulation stands still.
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
