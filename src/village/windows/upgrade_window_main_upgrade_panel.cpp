/*
 * Shows a building's main upgrade with its level, its progress through the current rank and the
 * price of the next level. Show looks everything up and keeps the levels and the price; Update
 * only compares that stored price with the wallet to switch the button. OnUpgradeClick leaves the
 * purchase to BuildingHelper::Upgrade and calls NotifyChange when it succeeds. The stored price is
 * therefore as fresh as the last Show.
 */
#include "village/windows/upgrade_window_main_upgrade_panel.h"

#include <algorithm>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_view.h"

namespace cv {
namespace {

const BuildingUpgradeInfo* MainUpgrade(const BuildingInfo& info) {
    // The loop has to go by reference, since the address of the entry is returned. The pointer is
    // good for as long as the info's list stays unchanged, and the first entry marked main wins.
    for (const BuildingUpgradeInfo& upgrade : info.Upgrades) {
        if (upgrade.IsMain) return &upgrade;
    }
    return nullptr;
}

}  // namespace

void UpgradeWindowMainUpgradePanel::SetParts(Image* icon, Image* levelFill, Text* levelLabel, ResourcesView* priceView,
                                             HoldableButton* upgradeButton) {
    this->icon = icon;
    this->levelFill = levelFill;
    this->levelLabel = levelLabel;
    this->priceView = priceView;
    this->upgradeButton = upgradeButton;
}

bool UpgradeWindowMainUpgradePanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    if (building->Rank() == 0) return false;
    upgradeInfo = MainUpgrade(*buildingInfo);
    return upgradeInfo != nullptr && BuildingHelper::CanBeUpgraded(*building, *buildingInfo, upgradeInfo->Id);
}

void UpgradeWindowMainUpgradePanel::Show() {
    // Looked up again for the current building, so Show does not depend on CanBeShown having run
    // for it first.
    upgradeInfo = MainUpgrade(*buildingInfo);
    if (upgradeInfo == nullptr) {
        Hide();
        return;
    }
    const std::string& id = upgradeInfo->Id;
    currentUpgrade = BuildingHelper::GetUpgradeLevel(*building, *buildingInfo, id, 0);
    // The offset of 1 asks for the level after the current one; null means there is none, which
    // hides the price and disables the button.
    nextUpgrade = BuildingHelper::GetUpgradeLevel(*building, *buildingInfo, id, 1);
    price = nextUpgrade != nullptr ? BuildingHelper::GetUpgradePrice(*player, *building, *buildingInfo, *upgradeInfo)
                                   : ResourceList();
    if (priceView != nullptr) {
        priceView->node()->SetActive(nextUpgrade != nullptr);
        if (nextUpgrade != nullptr) priceView->Show(price);
    }
    if (icon != nullptr) icon->SetIcon(id);

    // The stored count, read as the rules read it (2.0 is level 2).
    const int level = BuildingHelper::GetUpgradeLevelIndex(*building, *buildingInfo, id);
    if (levelLabel != nullptr) levelLabel->SetText(Format("Level {0}", level));
    const auto [first, last] = BuildingHelper::GetLevelsOfCurrentRank(*building, *buildingInfo, id);
    // Both ends of the range belong to the rank, hence the added 1. For levels 5 to 9, level 7
    // fills (7 + 1 - 5) / 5 = 0.6, level 9 fills the bar and level 4 leaves it empty. A range
    // without levels counts as full.
    const float span = static_cast<float>(last - first + 1);
    const float fill = span > 0.0f ? static_cast<float>(level + 1 - first) / span : 1.0f;
    // A level below the rank's first one would give a negative fill, so it is held at 0.
    if (levelFill != nullptr) levelFill->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void UpgradeWindowMainUpgradePanel::Update(float) {
    if (currentUpgrade == nullptr || upgradeButton == nullptr) return;
    // Checked on every Update because the wallet can change while the panel is open.
    upgradeButton->SetInteractable(nextUpgrade != nullptr && player->Wallet.Has(price, "time"));
}

void UpgradeWindowMainUpgradePanel::OnUpgradeClick() {
    if (player == nullptr || building == nullptr || buildingInfo == nullptr || upgradeInfo == nullptr) return;
    // A refused purchase returns false and leaves the panel as it is.
    if (BuildingHelper::Upgrade(*player, *building, *buildingInfo, *upgradeInfo)) NotifyChange();
}

}  // namespace cv
