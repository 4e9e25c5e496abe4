/*
 * Assembles the start-up scene, giving the initializer its view and the game's options.
 */
#include "engine/scene/scene.h"
#include "shell/game_scenes.h"
#include "shell/initializer.h"
#include "shell/startup_view.h"

namespace cv {

Initializer* BuildInitialScene(Scene& scene, const GameStartOptions& options) {
    StartupView* view = StartupView::Build(scene);
    auto* initializer = scene.CreateNode("Initializer")->AddComponent<Initializer>();
    // Start reads the balance, so it is set before the builder returns.
    initializer->SetBalance(options.GameData);
    initializer->SetGameScene(options.GameScene);
    initializer->SetView(view);
    return initializer;
}

}  // namespace cv
