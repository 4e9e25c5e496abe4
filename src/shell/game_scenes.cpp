/*
 * Registers the start-up and error scenes in the order that reloading by index relies on, then the
 * curtain and, on request, the overlay.
 */
#include "shell/game_scenes.h"

#include "common/log.h"
#include "engine/scene/scene_manager.h"
#include "shell/dev_overlay.h"
#include "shell/scene_switcher_view.h"
#include "shell/tovrik_gameplay_test_suite.h"

namespace cv {

void RegisterGameScenes(SceneManager& scenes, const GameStartOptions& options) {
    const int initial =
        scenes.Register(InitialSceneName, [options](Scene& s) { BuildInitialScene(s, options); });
    if (initial != 0) {
        Log::Error("RegisterGameScenes: \"Initial\" has build index " + std::to_string(initial) +
                   "; it must be registered first, because a reset reloads scene 0.");
    }
    scenes.Register(ErrorSceneName, [](Scene& s) { BuildErrorScene(s); });
    SceneSwitcherView::RegisterTemplate();
    if (options.Dev && !TovrikGameplayTestSuite::HasInstance()) DevOverlay::Create();
}

}  // namespace cv
