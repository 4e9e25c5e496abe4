#pragma once
// "DataError": the screen shown instead of the game when its data files have errors. It names
// each broken file and field and the command that checks them, and offers to close the game.
// It reads nothing from the data folder (no icons, no texts): any of those may be what is
// broken.
#include <cstddef>

namespace cv {

class Scene;
class SceneManager;
struct DataProblemReport;

inline constexpr const char* DataErrorSceneName = "DataError";

class DataErrorScene {
  public:
    // Problems listed on the screen; the rest are counted (the check command lists them all).
    static constexpr std::size_t MaxShown = 4;

    // Builds the screen for the report into the scene.
    static void Build(Scene& scene, const DataProblemReport& report);
    // Registers the scene (a copy of the report goes with it).
    static void Register(SceneManager& scenes, const DataProblemReport& report);
};

}  // namespace cv
