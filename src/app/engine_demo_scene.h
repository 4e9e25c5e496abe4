#pragma once
// "engine-demo": a small scene that exercises every kind of drawing (world sprites through the
// camera, rounded panels, icons, English and Russian text, rich text, a fill bar, a missing
// icon) so that headless screenshots show the renderer at work before the game's scenes exist.
namespace cv {

class Scene;

inline constexpr const char* EngineDemoSceneName = "engine-demo";

void BuildEngineDemoScene(Scene& scene);
// Registers it with SceneManager::Main() unless a scene of that name is already registered.
void RegisterEngineDemoScene();

}  // namespace cv
