#pragma once
// Shown once a building has no rank to buy and its first upgrade can go no further: either its
// last rank, or a rank that waits for the village to grow.
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingRankInfo;
class Text;

class UpgradeWindowMaxRankPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;

    // Wiring.
    void SetParts(Text* title, Text* line);

  private:
    const BuildingRankInfo* nextRank = nullptr;
    Text* title = nullptr;
    Text* line = nullptr;
};

}  // namespace cv
