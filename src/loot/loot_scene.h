#pragma once
// The "Looting" scene: the loot expedition, entered from the village's loot button.
namespace cv {

class Balance;
class Scene;
class SceneManager;

inline constexpr const char* LootSceneName = "Looting";

void RegisterLootScene(SceneManager& scenes, const Balance* balance);
void BuildLootScene(Scene& scene, const Balance* balance);

}  // namespace cv
