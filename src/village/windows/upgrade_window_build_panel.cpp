/*
 * Handles the step from rank 0 to the first rank. Show works out the price and whether the first
 * upgrade's requirements block it, then switches between the price with its button and the
 * requirement rows. Update compares the stored price with the wallet, and OnBuildClick starts the
 * upgrade and reports success to the window.
 */
#include "village/windows/upgrade_window_build_panel.h"

#include <cmath>
#include <string>
#include <string_view>

#include "economy/building_helper.h"
#include "economy/game_data.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/layout_element.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_view.h"
#include "village/windows/upgrade_window_build_requirement.h"

namespace cv {
namespace {

// "this/quarry_2/rank" gives "quarry_2": the second non-empty part, trimmed and lower-cased.
std::string RequiredSlotId(std::string_view path) {
    // Counts only non-empty pieces, so "/this//quarry_2" also gives "quarry_2". A path with fewer
    // than two, such as "this", gives an empty id.
    int part = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view piece = path.substr(start, end - start);
        if (!piece.empty()) {
            if (part == 1) return ToLowerInvariant(TrimView(piece));
            ++part;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

void UpgradeWindowBuildPanel::SetParts(Node* dependenciesHolder, Node* buildHolder, ResourcesView* priceView,
                                       HoldableButton* buildButton,
                                       std::vector<UpgradeWindowBuildRequirement*> dependencies) {
    this->dependenciesHolder = dependenciesHolder;
    this->buildHolder = buildHolder;
    this->priceView = priceView;
    this->buildButton = buildButton;
    this->dependencies = std::move(dependencies);
}

void UpgradeWindowBuildPanel::SetHeights(LayoutElement* element, float heightBuild, float heightDependsBase,
                                         float heightPerRow) {
    this->element = element;
    this->heightBuild = heightBuild;
    this->heightDependsBase = heightDependsBase;
    this->heightPerRow = heightPerRow;
}

bool UpgradeWindowBuildPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo*) {
    // A running build timer rules the panel out although the rank is still 0, so the offer goes
    // away once building has begun.
    return building->Rank() == 0 && !(building->BuildTimerTarget() > 0.0f);
}

void UpgradeWindowBuildPanel::Show() {
    // The 1 asks for the rank after the present one. If there is none the panel hides, and the
    // null also keeps Update from touching the button.
    nextRank = BuildingHelper::GetRank(*building, *buildingInfo, 1);
    if (nextRank == nullptr) {
        Hide();
        return;
    }
    // What UpgradeRank will charge: the rank's price scaled by the building's price multipliers.
    price = BuildingHelper::GetUpgradeRankPrice(*player, *building, *buildingInfo).value_or(nextRank->Price);
    if (priceView != nullptr) priceView->Show(price);

    isLimitedByDepend = false;
    // Only the first upgrade entry is looked at; a building without upgrades counts as not
    // limited.
    const BuildingUpgradeInfo* first = buildingInfo->Upgrades.empty() ? nullptr : &buildingInfo->Upgrades.front();
    if (first != nullptr) {
        isLimitedByDepend = BuildingHelper::IsUpgradeLimitedByDepend(*player, *building, *buildingInfo, first->Id);
    }
    int shownRows = 0;
    // The rows are a fixed set used again on each Show, so those without a requirement must be
    // switched off or they would keep an earlier building's text.
    for (std::size_t k = 0; k < dependencies.size(); ++k) {
        UpgradeWindowBuildRequirement* row = dependencies[k];
        const bool filled = isLimitedByDepend && first != nullptr && k < first->DependsOn.Count();
        row->node()->SetActive(filled);
        if (!filled) continue;
        const KeyValueItem& item = first->DependsOn[k];
        // An item "this/quarry_2/rank" with value 3 fills the row with slot "quarry_2" and 3; a
        // fraction in the value is dropped.
        row->Init(balance, RequiredSlotId(item.Type), static_cast<int>(item.Value));
        ++shownRows;
    }
    if (dependenciesHolder != nullptr) dependenciesHolder->SetActive(isLimitedByDepend);
    if (buildHolder != nullptr) buildHolder->SetActive(!isLimitedByDepend);
    if (element != nullptr) {
        // Only filled rows count: a base of 100 and 60 for each row make 220 for two requirements.
        element->SetPreferredHeight(isLimitedByDepend ? heightDependsBase + heightPerRow * shownRows : heightBuild);
    }
}

void UpgradeWindowBuildPanel::Update(float) {
    // While the requirements are shown the button's holder is off, so there is nothing to update.
    if (nextRank == nullptr || buildButton == nullptr || !buildButton->node()->ActiveInHierarchy()) return;
    buildButton->SetInteractable(player->Wallet.Has(price, "time"));
}

void UpgradeWindowBuildPanel::OnBuildClick() {
    if (player == nullptr || building == nullptr || buildingInfo == nullptr) return;
    // Update enables the button by the wallet alone, so a free builder is checked for here;
    // without one the tap does nothing.
    if (BuildingHelper::GetFreeBuilders(*player) <= 0) return;
    // Notifying comes last because the window may rebuild or hide this panel in response. A
    // refused upgrade changes nothing and is not reported.
    if (BuildingHelper::UpgradeRank(*player, *building, *buildingInfo)) NotifyChange();
}

}  // namespace cv
