/*
 * Sells a building its next rank. CanBeShown gates the offer, Show fills in the price and both
 * ranks, Update keeps the button in step with the wallet, and OnBuildClick makes the purchase and
 * asks the window to rebuild.
 */
#include "village/windows/upgrade_window_new_rank_panel.h"

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/player.h"
#include "engine/ui/text.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_view.h"

namespace cv {

void UpgradeWindowNewRankPanel::SetParts(HoldableButton* buildButton, ResourcesView* priceView, Text* rankFrom,
                                         Text* rankTo) {
    this->buildButton = buildButton;
    this->priceView = priceView;
    this->rankFrom = rankFrom;
    this->rankTo = rankTo;
}

bool UpgradeWindowNewRankPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    return building->Rank() > 0 && !(building->BuildTimerTarget() > 0.0f) &&
           BuildingHelper::IsAllUpgradeLimitedByRank(*building, *buildingInfo) &&
           BuildingHelper::GetRank(*building, *buildingInfo, 1) != nullptr;
}

void UpgradeWindowNewRankPanel::Show() {
    nextRank = BuildingHelper::GetRank(*building, *buildingInfo, 1);
    if (nextRank == nullptr) {
        // Called from within Init, this also keeps Init from activating the node again after Show
        // returns.
        Hide();
        return;
    }
    if (priceView != nullptr) {
        priceView->Show(
            BuildingHelper::GetUpgradeRankPrice(*player, *building, *buildingInfo).value_or(ResourceList()));
    }
    if (rankFrom != nullptr) rankFrom->SetText(Format("Rank {0}", building->Rank()));
    if (rankTo != nullptr) rankTo->SetText(Format("Rank {0}", building->Rank() + 1));
}

void UpgradeWindowNewRankPanel::Update(float) {
    if (buildButton == nullptr || building == nullptr) return;
    // Priced anew on each update, since the wallet can change while the panel is open; no price at
    // all disables the button.
    const std::optional<ResourceList> price = BuildingHelper::GetUpgradeRankPrice(*player, *building, *buildingInfo);
    buildButton->SetInteractable(price.has_value() && player->Wallet.Has(*price, "time"));
}

void UpgradeWindowNewRankPanel::OnBuildClick() {
    if (player == nullptr || building == nullptr || buildingInfo == nullptr) return;
    if (BuildingHelper::GetFreeBuilders(*player) <= 0) return;
    // Only a purchase that went through triggers the rebuild. It comes last because the handler
    // may Init this panel again.
    if (BuildingHelper::UpgradeRank(*player, *building, *buildingInfo)) NotifyChange();
}

}  // namespace cv
