#include "village/windows/upgrade_window_max_rank_panel.h"

#include "economy/building_helper.h"

namespace cv {

bool UpgradeWindowMaxRankPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    return !buildingInfo->Upgrades.empty() && BuildingHelper::GetRank(*building, *buildingInfo, 1) == nullptr &&
           !BuildingHelper::CanBeUpgraded(*building, *buildingInfo, buildingInfo->Upgrades.front().Id);
}

void UpgradeWindowMaxRankPanel::Show() {
    nextRank = BuildingHelper::GetRank(*building, *buildingInfo, 1);
}

}  // namespace cv
