// cat-village: the game. Without flags it opens the game window; the flags are for developers,
// tests and CI (see --help).
#include <iostream>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/content_check.h"
#include "app/engine_demo_scene.h"
#include "app/icon_map_check.h"
#include "app/layout_check.h"
#include "app/localisation_setup.h"
#include "app/mine_check.h"
#include "economy/game_data.h"
#include "engine/platform/app.h"
#include "engine/scene/scene_manager.h"
#include "shell/data_files.h"
#include "shell/data_validation.h"
#include "shell/game_hooks.h"
#include "shell/game_scenes.h"
#include "village/layout/layout_preview_scene.h"
#include "village/location_scene.h"
#include "village/widgets/widget_gallery.h"

namespace {

int Fail(const std::string& message, int code) {
    std::cerr << "cat-village: " << message << "\n";
    return code;
}

std::string RegisteredScenes(const cv::SceneManager& scenes) {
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
    cv::RegisterLocationLayoutCheck();
    cv::RegisterContentCheck();
    cv::RegisterMineResourcesCheck();
    cv::SetUpLocalisation(dataDir.Path);
    if (options.ValidateData) return cv::RunDataValidation(dataDir.Path, std::cout);

    // The game's scenes need the game data; the engine demo does not, so a broken balance still
    // lets the renderer be looked at.
    cv::BalanceLoadResult gameData = cv::LoadGameData(dataDir.Path);
    cv::SceneManager& scenes = cv::SceneManager::Main();
    if (gameData.Ok()) {
        cv::GameStartOptions start;
        start.GameData = gameData.Balance.get();
        start.Dev = options.Dev;
        cv::RegisterGameScenes(scenes, start);  // first: "Initial" must be build index 0
        cv::RegisterLocationScene(scenes, start.GameData);
    }
    cv::RegisterWidgetGallery(scenes);
    cv::RegisterLayoutPreviews(scenes, dataDir.Path, gameData.Balance.get());
    cv::RegisterEngineDemoScene();

    const std::string sceneName = options.Scene.value_or(
        scenes.IsRegistered(cv::InitialSceneName) ? cv::InitialSceneName : cv::EngineDemoSceneName);
    if (!gameData.Ok() && sceneName != cv::EngineDemoSceneName) {
        for (const std::string& line : gameData.Diagnostics.Lines()) std::cerr << line << "\n";
        return Fail("the game data has errors (see above; --validate-data lists every problem)", 1);
    }
    if (!scenes.IsRegistered(sceneName)) {
        return Fail("unknown scene \"" + sceneName + "\" (scenes: " + RegisteredScenes(scenes) + ")", 2);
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
    // Save controller, services, focus/pause/quit and the developer overlay's key.
    cv::GameHooks::Install(app);
    scenes.LoadScene(sceneName);
    scenes.LoadPendingNow();
    const int code = app.Run();
    // The scenes were unloaded by the app's shutdown; the game data they read goes last.
    gameData.Balance.reset();
    return code;
}
