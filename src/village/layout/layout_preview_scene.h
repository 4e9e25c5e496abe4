#pragma once
// Developer scenes that show each village layout on its own: "layout:" + id (for example
// "layout:village_3") for every file in the data folder's Locations/. The camera fits the whole
// ground; each building shows a rank that shows off its art, then steps through every rank and
// construction; clouds drift and cats walk; the village's name stands at the top.
#include <filesystem>
#include <string>

namespace cv {

class Balance;
class Scene;
class SceneManager;

inline constexpr const char* LayoutPreviewScenePrefix = "layout:";

// balance may be null: the buildings then start at rank 1 and count ranks from their pieces.
void RegisterLayoutPreviews(SceneManager& scenes, const std::filesystem::path& dataDir, const Balance* balance);
void BuildLayoutPreview(Scene& scene, const std::string& locationId, const Balance* balance);

// The rank a preview first shows a building at: its starting rank when built, else a rank from
// 1 to maxRank that differs between neighbours.
int ShowcaseRank(int startRank, int maxRank, int index);

}  // namespace cv
