#pragma once
// Shown once a building has reached its last rank and its first upgrade can go no further.
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingRankInfo;

class UpgradeWindowMaxRankPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;

  private:
    const BuildingRankInfo* nextRank = nullptr;
};

}  // namespace cv
