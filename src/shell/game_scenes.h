#pragma once
// The game's scenes and what the start-up needs to know. The app calls RegisterGameScenes once,
// before it registers any other scene (the start-up scene must be build index 0), then loads
// the scene named FirstScene.
#include <string>

namespace cv {

class Balance;
class ErrorController;
class Initializer;
class Scene;
class SceneManager;

struct GameStartOptions {
    // The game data, loaded by the app before any scene (it must outlive the scenes).
    const Balance* GameData = nullptr;
    // The scene the start-up opens.
    std::string GameScene = "Location";
    // --dev: the developer overlay.
    bool Dev = false;
};

inline constexpr const char* InitialSceneName = "Initial";
inline constexpr const char* LocationSceneName = "Location";
inline constexpr const char* ErrorSceneName = "Error";

// Registers "Initial" (index 0) and "Error" (the village screen registers "Location" itself);
// registers the curtain's template; with Dev, makes the developer overlay.
void RegisterGameScenes(SceneManager& scenes, const GameStartOptions& options);

// The scene builders (tests build them directly).
Initializer* BuildInitialScene(Scene& scene, const GameStartOptions& options);
ErrorController* BuildErrorScene(Scene& scene);

}  // namespace cv
