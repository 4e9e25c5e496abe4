#include "village/windows/upgrade_window_max_rank_panel.h"

#include "common/format.h"
#include "economy/building_helper.h"
#include "engine/ui/text.h"

namespace cv {

void UpgradeWindowMaxRankPanel::SetParts(Text* title, Text* line) {
    this->title = title;
    this->line = line;
}

bool UpgradeWindowMaxRankPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    return !buildingInfo->Upgrades.empty() && BuildingHelper::GetRank(*building, *buildingInfo, 1) == nullptr &&
           !BuildingHelper::CanBeUpgraded(*building, *buildingInfo, buildingInfo->Upgrades.front().Id);
}

void UpgradeWindowMaxRankPanel::Show() {
    nextRank = BuildingHelper::GetRank(*building, *buildingInfo, 1);
    // The rules pass over a rank the village has not grown into; the data still has it, and
    // the player should not read "top rank" while it waits.
    bool waiting = false;
    for (const BuildingRankInfo& rank : buildingInfo->Ranks) waiting = waiting || rank.Rank == building->Rank() + 1;
    if (title != nullptr) {
        title->SetText(waiting ? Format("Rank {0} comes later", building->Rank() + 1)
                               : std::string("Top rank reached"));
    }
    if (line != nullptr) {
        line->SetText(waiting ? "It opens as the village grows." : "This building is as grand as it gets.");
    }
}

}  // namespace cv
