// Rendering cost of a busy screen on the headless software renderer at 540 x 960: a synthetic
// screen of 300 nodes (panels, 60 labels, 40 icons) over a few world sprites.
//   BM_Frame               one whole frame (updates, draw list, render, present); median_ms
//   BM_RenderOnly          rasterising the frame's draw list alone (flushed, not presented)
//   BM_StartupToFirstFrame window, fonts, icon map, scene and the first rendered frame
//   rss_MB (on BM_Frame)   resident memory after 60 frames, from /proc/self/status
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/platform/app.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const IconIds[] = {"wood", "stone", "gem", "coin", "wheat", "plank", "brick", "gold",
                               "house", "sawmill", "farm", "map", "quest", "mine", "loot", "boost"};

// 300 UI nodes: 40 rows of a panel, a label and an icon, plus 20 more labels and 160 small
// panels as backgrounds, badges and bars.
void BuildSyntheticScreen(cv::Scene& scene) {
    cv::Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->AddComponent<cv::Camera>()->SetOrthographicSize(8.0f);
    for (int i = 0; i < 12; ++i) {
        cv::Node* sprite = scene.CreateNode("Sprite" + std::to_string(i));
        sprite->SetLocalPosition({-5.0f + i, -4.0f + (i % 4) * 2.0f, -4.0f + (i % 4) * 2.0f});
        auto* renderer = sprite->AddComponent<cv::SpriteRenderer>();
        renderer->SetIcon(IconIds[i % 16]);
        renderer->SetSize({2.0f, 2.0f});
    }

    cv::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<cv::Canvas>();
    int nodes = 0;
    for (int row = 0; row < 40; ++row) {
        const float y = 880.0f - row * 44.0f;
        cv::Node* panel = canvas->CreateChild("Row" + std::to_string(row));
        panel->AddComponent<cv::Image>()->SetColor(cv::Color{1.0f, 0.95f, 0.85f, 0.9f});
        panel->GetRectTransform()->SetFixed({0.5f, 0.5f}, {0.0f, y}, {1000.0f, 40.0f});
        cv::Node* label = panel->CreateChild("Label");
        auto* text = label->AddComponent<cv::Text>();
        text->SetText("Sawmill " + std::to_string(row + 1) + ": +" + std::to_string(12 * row) + " wood/min");
        text->SetFontSize(30.0f);
        text->SetColor(cv::Color{0.4f, 0.25f, 0.15f, 1.0f});
        label->GetRectTransform()->SetFixed({0.5f, 0.5f}, {60.0f, 0.0f}, {760.0f, 40.0f});
        cv::Node* icon = panel->CreateChild("Icon");
        auto* image = icon->AddComponent<cv::Image>();
        image->SetIcon(IconIds[row % 16]);
        image->SetPreserveAspect(true);
        icon->GetRectTransform()->SetFixed({0.5f, 0.5f}, {-440.0f, 0.0f}, {40.0f, 40.0f});
        nodes += 3;
    }
    for (int i = 0; i < 20; ++i) {
        cv::Node* label = canvas->CreateChild("Extra" + std::to_string(i));
        auto* text = label->AddComponent<cv::Text>();
        text->SetText(i % 2 ? "Кошачья деревня" : "Cat Village <b>" + std::to_string(i) + "</b>");
        text->SetFontSize(36.0f);
        label->GetRectTransform()->SetFixed({0.5f, 0.5f}, {-300.0f + (i % 4) * 200.0f, -700.0f - (i / 4) * 40.0f},
                                            {200.0f, 40.0f});
        ++nodes;
    }
    for (int i = 0; nodes < 300; ++i, ++nodes) {
        cv::Node* badge = canvas->CreateChild("Badge" + std::to_string(i));
        auto* image = badge->AddComponent<cv::Image>();
        image->SetColor(cv::Color{0.3f + (i % 5) * 0.1f, 0.6f, 0.4f, 0.8f});
        badge->GetRectTransform()->SetFixed({0.5f, 0.5f}, {-500.0f + (i % 16) * 66.0f, -200.0f - (i / 16) * 40.0f},
                                            {60.0f, 34.0f});
    }
}

cv::AppConfig HeadlessConfig() {
    cv::AppConfig config;
    config.Window.Headless = true;
    config.Window.Width = 540;
    config.Window.Height = 960;
    config.DataDir = CAT_VILLAGE_SOURCE_DATA_DIR;
    return config;
}

bool StartSynthetic(cv::App& app) {
    cv::Log::SetEcho(false);
    cv::SceneManager& scenes = cv::SceneManager::Main();
    scenes.Reset();
    scenes.Register("synthetic", BuildSyntheticScreen);
    std::string error;
    if (!app.Init(HeadlessConfig(), &error)) return false;
    scenes.LoadScene("synthetic");
    scenes.LoadPendingNow();
    return true;
}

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

void BM_Frame(benchmark::State& state) {
    cv::App app;
    if (!StartSynthetic(app)) {
        state.SkipWithError("no headless window");
        return;
    }
    for (int i = 0; i < 60; ++i) app.Frame();  // warm caches; then the memory of a running screen
    state.counters["rss_MB"] = ResidentMegabytes();
    state.counters["commands"] = static_cast<double>(app.LastDrawList().Size());
    state.counters["texts"] = static_cast<double>(app.GetRenderer().LastStats().Texts);
    state.counters["icons"] = static_cast<double>(app.GetRenderer().LastStats().Icons);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        app.Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    app.Shutdown();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_RenderOnly(benchmark::State& state) {
    cv::App app;
    if (!StartSynthetic(app)) {
        state.SkipWithError("no headless window");
        return;
    }
    for (int i = 0; i < 5; ++i) app.Frame();
    const cv::DrawList list = app.LastDrawList();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        app.GetRenderer().Render(list);
        // SDL queues draw calls until present; flushing makes the rasterising happen here.
        SDL_RenderFlush(app.GetRenderer().SdlRenderer());
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = Median(times);
    app.Shutdown();
}
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_StartupToFirstFrame(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        cv::App app;
        if (!StartSynthetic(app)) {
            state.SkipWithError("no headless window");
            return;
        }
        app.Frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        app.Shutdown();
    }
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
