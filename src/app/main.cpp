// cat-village: the game. Without flags it opens the game window; the flags are for developers,
// tests and CI (see --help).
#include <iostream>
#include <string>

#include "app/app_options.h"
#include "app/engine_demo_scene.h"
#include "app/icon_map_check.h"
#include "common/log.h"
#include "engine/platform/app.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/object_ref.h"
#include "shell/data_files.h"
#include "shell/dev_overlay.h"
#include "shell/data_validation.h"

namespace {

constexpr const char* InitialSceneName = "Initial";

int Fail(const std::string& message, int code) {
    std::cerr << "cat-village: " << message << "\n";
    return code;
}

std::string RegisteredScenes() {
    const cv::SceneManager& scenes = cv::SceneManager::Main();
    std::string names;
    for (int i = 0; i < scenes.SceneCount(); ++i) names += (i ? ", " : "") + ("\"" + scenes.NameOf(i) + "\"");
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    const cv::AppOptionsResult parsed = cv::ParseAppOptions(argc, argv);
    if (!parsed.Ok()) {
        std::cerr << "cat-village: " << parsed.Error << "\n" << cv::UsageLine() << "\n";
        return 2;
    }
    const cv::AppOptions& options = parsed.Options;
    if (options.Help) {
        std::cout << cv::HelpText();
        return 0;
    }
    if (options.Version) {
        std::cout << cv::VersionText() << "\n";
        return 0;
    }

    const cv::DataDirectoryResult dataDir = cv::FindDataDirectory(options.DataDir.value_or(""), argv[0]);
    if (!dataDir.Ok()) return Fail(dataDir.Error, 2);

    cv::RegisterIconMapCheck();
    if (options.ValidateData) return cv::RunDataValidation(dataDir.Path, std::cout);

    cv::RegisterEngineDemoScene();
    cv::SceneManager& scenes = cv::SceneManager::Main();
    std::string sceneName = options.Scene.value_or(scenes.IsRegistered(InitialSceneName) ? InitialSceneName
                                                                                        : cv::EngineDemoSceneName);
    if (!scenes.IsRegistered(sceneName)) {
        return Fail("unknown scene \"" + sceneName + "\" (scenes: " + RegisteredScenes() + ")", 2);
    }

    cv::AppConfig config;
    config.Window.Width = options.WindowWidth;
    config.Window.Height = options.WindowHeight;
    config.Window.Headless = options.Headless;
    config.DataDir = dataDir.Path;
    config.Frames = options.Frames;
    config.FixedDt = options.Dt;
    config.Gestures = options.Gestures;
    config.Screenshot = options.Screenshot.value_or("");
    config.ScreenshotEvery = options.ScreenshotEvery;
    config.ScreenshotDir = options.ScreenshotDir;

    cv::App app;
    std::string error;
    if (!app.Init(config, &error)) return Fail(error, 1);
    scenes.LoadScene(sceneName);
    scenes.LoadPendingNow();
    if (options.Dev) {
        if (cv::DevOverlay* overlay = cv::DevOverlay::Create()) {
            cv::Ref<cv::DevOverlay> ref(overlay);
            app.OnKeyDown.Subscribe([ref](const std::string& key) {
                if (cv::DevOverlay* live = ref.Get()) live->HandleKey(key);
            });
        }
    }
    return app.Run();
}
