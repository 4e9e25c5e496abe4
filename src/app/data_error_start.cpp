/*
 * Reports the problems on stderr and then runs the engine's app with a single scene, the
 * data-error one. The report is printed before the window is opened, so the problems are still
 * listed when Init fails. Both ways out return 1.
 */
#include "app/data_error_start.h"

#include <iostream>

#include "app/app_options.h"
#include "engine/platform/app.h"
#include "engine/scene/scene_manager.h"
#include "shell/data_error_scene.h"
#include "shell/startup_data_check.h"

namespace cv {

int RunDataErrorStart(const DataProblemReport& report, const AppOptions& options, const std::string& dataDir) {
    PrintDataProblems(report, std::cerr);

    // The window the game would have had, so the screen shows where the player looked for it.
    AppConfig config;
    config.Window.Width = options.WindowWidth;
    config.Window.Height = options.WindowHeight;
    config.Window.Headless = options.Headless;
    config.DataDir = dataDir;
    config.Frames = options.Frames;
    config.FixedDt = options.Dt;
    config.Gestures = options.Gestures;
    config.Screenshot = options.Screenshot.value_or("");
    config.ScreenshotEvery = options.ScreenshotEvery;
    config.ScreenshotDir = options.ScreenshotDir;

    App app;
    std::string error;
    if (!app.Init(config, &error)) {
        std::cerr << "cat-village: " << error << "\n";
        return 1;
    }
    SceneManager& scenes = SceneManager::Main();
    DataErrorScene::Register(scenes, report);
    scenes.LoadScene(DataErrorSceneName);
    scenes.LoadPendingNow();
    // However the run of the error screen ends, the exit code stays 1, so a script or CI job sees
    // the failure.
    app.Run();
    return 1;
}

}  // namespace cv
