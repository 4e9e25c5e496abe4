// cat-village: the game. Without flags it opens the game window; the flags are for developers,
// tests and CI (see --help).
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/content_check.h"
#include "app/data_error_start.h"
#include "app/engine_demo_scene.h"
#include "app/icon_map_check.h"
#include "app/layout_check.h"
#include "app/localisation_setup.h"
#include "app/mine_check.h"
#include "app/save_transfer_flags.h"
#include "app/web_save_transfer.h"
#include "app/shop_check.h"
#include "economy/game_data.h"
#include "engine/platform/app.h"
#include "engine/platform/web_loop.h"
#include "engine/platform/web_page.h"
#include "engine/scene/scene_manager.h"
#include "shell/data_files.h"
#include "shell/data_validation.h"
#include "persistence/browser_storage.h"
#include "persistence/save_controller.h"
#include "shell/game_hooks.h"
#include "shell/game_save_controller.h"
#include "shell/game_scenes.h"
#include "shell/scenario/scenario_runner.h"
#include "shell/startup_data_check.h"
#include "village/layout/layout_preview_scene.h"
#include "loot/loot_scene.h"
#include "mine/mine_scene.h"
#include "village/location_scene.h"
#include "village/widgets/holdable_button.h"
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

// `expect interactable` on the game's own button (the shell cannot see the widget library).
std::optional<bool> HoldableButtonInteractable(const cv::Node& node) {
    const auto* button = node.GetComponent<cv::HoldableButton>();
    if (button == nullptr) return std::nullopt;
    return button->IsInteractable();
}

// Reads the scenario script; false (the lines already reported) when it cannot run.
bool ReadScript(const std::string& file, cv::scenario::Script& script) {
    std::string error;
    if (!cv::scenario::LoadScript(file, script, &error)) {
        std::cerr << "cat-village: " << error << "\n";
        return false;
    }
    for (const cv::scenario::ParseError& e : script.Errors)
        std::cerr << cv::scenario::DescribeLine(file, e.Line, e.Source, e.Message) << "\n";
    if (!script.Ok()) {
        std::cerr << "cat-village: the script " << file << " has " << script.Errors.size()
                  << (script.Errors.size() == 1 ? " bad line" : " bad lines") << "; nothing was run\n";
    }
    return script.Ok();
}

// The exit code of a scripted run: the script's verdict, then the app's own (screenshots).
int ScriptResult(cv::scenario::ScenarioRunner& runner, const cv::AppOptions& options, const cv::App& app,
                 int appCode) {
    if (!runner.Finished()) {
        const bool limit = options.Frames && app.FrameNumber() >= static_cast<std::uint64_t>(*options.Frames);
        runner.Abort(limit ? "the run reached --frames " + std::to_string(*options.Frames) + " before this line finished"
                           : "the game was closed before this line finished");
    }
    if (!runner.Passed()) {
        std::cerr << runner.Failure() << "\n";
        return 1;
    }
    std::cout << "script " << *options.Script << ": all " << runner.CommandCount() << " commands held\n";
    return appCode;
}

// Everything the running game needs until its last frame, in one object the loop owns: in a
// browser the frames go on after main() has returned. The members go in the order the desktop
// always tore them down: the runner, the app, then the game data its scenes read.
class RunningGame final : public cv::LoopOwner {
public:
    explicit RunningGame(const cv::AppOptions& options) : options(options) {}

    cv::App& LoopApp() override { return app; }
    int Finish(int appCode) override {
        const int code = runner ? ScriptResult(*runner, options, app, appCode) : appCode;
        // The scenes were unloaded by the app's shutdown; the game data they read goes last.
        gameData.Balance.reset();
        return code;
    }

    const cv::AppOptions options;
    cv::BalanceLoadResult gameData;
    cv::App app;
    std::unique_ptr<cv::scenario::ScenarioRunner> runner;
};

// The whole run; none when it goes on in the browser after this returns.
std::optional<int> RunGame(int argc, char** argv) {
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
    // Read before anything starts, so a typo in the script costs no start-up.
    cv::scenario::Script script;
    if (options.Script && !ReadScript(*options.Script, script)) return 2;

    const cv::DataDirectoryResult dataDir = cv::FindDataDirectory(options.DataDir.value_or(""), argv[0]);
    if (!dataDir.Ok()) return Fail(dataDir.Error, 2);

    cv::RegisterIconMapCheck();
    cv::RegisterLocationLayoutCheck();
    cv::RegisterContentCheck();
    cv::RegisterMineResourcesCheck();
    cv::RegisterShopCatalogueCheck();
    cv::SetUpLocalisation(dataDir.Path);
    if (options.ValidateData) return cv::RunDataValidation(dataDir.Path, std::cout);
    // The save as a file, from the command line: no window opens.
    if (options.ExportSave || options.ImportSave)
        return cv::RunSaveTransfer(options.ExportSave, options.ImportSave, dataDir.Path, std::cout, std::cerr);
    // Broken data never starts the game: the same checks, their errors on stderr and on a screen
    // instead of the game. Only the engine demo, which reads no game data, runs regardless.
    if (options.Scene != std::optional<std::string>(cv::EngineDemoSceneName)) {
        const cv::DataProblemReport dataProblems = cv::CheckDataBeforeStart(dataDir.Path);
        if (!dataProblems.Ok()) return cv::RunDataErrorStart(dataProblems, options, dataDir.Path);
    }

    // The game's scenes need the game data; the engine demo does not, so a broken balance still
    // lets the renderer be looked at.
    auto game = std::make_unique<RunningGame>(options);
    cv::BalanceLoadResult& gameData = game->gameData;
    gameData = cv::LoadGameData(dataDir.Path);
    cv::SceneManager& scenes = cv::SceneManager::Main();
    if (gameData.Ok()) {
        cv::GameStartOptions start;
        start.GameData = gameData.Balance.get();
        start.Dev = options.Dev;
        cv::RegisterGameScenes(scenes, start);  // first: "Initial" must be build index 0
        cv::RegisterLocationScene(scenes, start.GameData);
        cv::RegisterMineScene(scenes, start.GameData);
        cv::RegisterLootScene(scenes, start.GameData);
    }
    // A village the web page was given to import replaces the save before anything reads it.
    if (gameData.Ok()) cv::ApplyPendingImport(cv::browser_storage::Folder(), *gameData.Balance);
    cv::RegisterWidgetGallery(scenes);
    cv::RegisterLayoutPreviews(scenes, dataDir.Path, gameData.Balance.get());
    cv::RegisterEngineDemoScene();

    // The player's start is always the game's own; the engine demo only when asked for by name.
    const std::string sceneName = options.Scene.value_or(cv::InitialSceneName);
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

    cv::App& app = game->app;
    std::string error;
    if (!app.Init(config, &error)) return Fail(error, 1);
    // Save controller, services, focus/pause/quit and the developer overlay's key.
    cv::GameHooks::Install(app);
    // The web page's saveNow; a desktop never asks.
    app.OnSaveRequested.Subscribe([] {
        if (cv::GameSaveControllerStarted()) {
            if (cv::SaveController* save = cv::SaveController::Instance()) save->Save();
        }
    });
    std::unique_ptr<cv::scenario::ScenarioRunner>& runner = game->runner;
    if (options.Script) {
        cv::scenario::RunnerSettings settings;
        settings.FileName = *options.Script;
        settings.Probes.push_back(&HoldableButtonInteractable);
        settings.Screenshot = [&app](const std::string& path, std::string* e) { return app.SaveScreenshot(path, e); };
        // Nobody watches a headless script: only the frames it photographs are drawn.
        if (options.Headless) {
            app.SetDrawOnDemand(true);
            settings.RequestDraw = [&app] { app.RequestDraw(); };
        }
        runner = std::make_unique<cv::scenario::ScenarioRunner>(std::move(script), std::move(settings));
        runner->OnFinished = [&app] { app.RequestQuit(); };
        runner->Start();
    }
    scenes.LoadScene(sceneName);
    scenes.LoadPendingNow();
    return cv::RunLoop(std::move(game));
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> code = RunGame(argc, argv);
    // In a browser the game goes on after this; its loop tells the page when it ends.
    if (!code) return 0;
    cv::web_page::Ended(*code);
    return *code;
}
