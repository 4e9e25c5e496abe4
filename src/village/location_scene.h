#pragma once
// The "Location" scene: the village screen of the current location (a village or the castle),
// built from the game data and the location's layout.
namespace cv {

class Balance;
class Scene;
class SceneManager;

// Registers "Location" (replacing nothing: call it before the start-up registers its scenes'
// fallbacks, or after, as long as no other "Location" exists).
void RegisterLocationScene(SceneManager& scenes, const Balance* balance);
void BuildLocationScene(Scene& scene, const Balance* balance);

}  // namespace cv
