#pragma once
// The "Miner" scene: the mine field, the depth, the pick bar and the tool buttons.
namespace cv {

class Balance;
class Scene;
class SceneManager;

inline constexpr const char* MineSceneName = "Miner";

void RegisterMineScene(SceneManager& scenes, const Balance* balance);
void BuildMineScene(Scene& scene, const Balance* balance);

}  // namespace cv
