/*
 * Presents one entry of the building's upgrade list, chosen by upgradeIndex, and passes the
 * button's click on to BuildingHelper. Show looks up the current and next levels, the price and
 * the dependency limit, and caches them in members. Update then uses that cache to switch the
 * button as the wallet changes, so the cached values are only as fresh as the last Show. A
 * successful purchase is announced through NotifyChange.
 */
#include "village/windows/upgrade_window_upgrade_panel.h"

#include <cmath>
#include <string_view>
#include <vector>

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

float FirstValue(const BuildingUpgradeInfoLevel* level) {
    return level != nullptr ? level->Value() : 0.0f;
}

// A factor such as 1.15 as the whole percentage it adds (15). Floats hold 1.15 as
// 1.1499999..., so a hair is added before rounding down, or the text would read 14.
int Percent(float factor) {
    return static_cast<int>(std::floor((static_cast<double>(factor) - 1.0) * 100.0 + 1e-3));
}

// Pieces are trimmed and lowercased, and empty ones are kept so positions don't shift: "a//c"
// gives three pieces. An empty path gives one empty piece.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        parts.push_back(ToLowerInvariant(TrimView(path.substr(start, end - start))));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string UpgradeWindowUpgradePanel::Describe(const BuildingUpgradeInfo& upgrade,
                                                const BuildingUpgradeInfoLevel* current,
                                                const BuildingUpgradeInfoLevel* next) {
    const std::string variable = upgrade.Variable().value_or(std::string());
    const float now = FirstValue(current);
    if (next == nullptr) {
        if (upgrade.AbsoluteValue) return Format("Current {0} is {1:F0}", variable, now);
        return Format("Current {0} is {1}%", variable, Percent(now));
    }
    // An absolute step from 10 to 15 reads "+5", while a relative one from 1.15 to 1.3 reads "15%
    // -> 30%". A falling absolute value needs no sign in its format, since the difference is
    // already negative.
    const float then = FirstValue(next);
    const float d = then - now;
    if (upgrade.AbsoluteValue) {
        return d > 0.0f ? Format("Increases {0} by <color=#58C867>+{1:F0}</color>", variable, d)
                        : Format("Decreases {0} by <color=#58C867>{1:F0}</color>", variable, d);
    }
    return d > 0.0f
               ? Format("Increases {0} {1}% -> <color=#58C867>{2}%</color>", variable, Percent(now), Percent(then))
               : Format("Decreases {0} {1}% -> <color=#58C867>{2}%</color>", variable, Percent(now), Percent(then));
}

// Only the first dependency is read, and the first piece of its path is never shown. For example,
// "x/mill/speed" with value 2 gives "Requires speed#2 upgrade in mill", and "x/mill" gives
// "Requires mill". A single piece gives an empty text.
std::string UpgradeWindowUpgradePanel::DependsText(const BuildingUpgradeInfo& upgrade) {
    if (upgrade.DependsOn.Count() == 0) return {};
    const KeyValueItem& item = upgrade.DependsOn[0];
    const std::vector<std::string> path = SplitPath(item.Type);
    if (path.size() > 2) return Format("Requires {0}#{1:F0} upgrade in {2}", path[2], item.Value, path[1]);
    if (path.size() == 2) return "Requires " + path[1];
    return {};
}

bool UpgradeWindowUpgradePanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo* buildingInfo) {
    // The negative check has to come before the cast below, which would turn -1 into a huge index.
    if (building->Rank() == 0 || upgradeIndex < 0) return false;
    if (static_cast<std::size_t>(upgradeIndex) >= buildingInfo->Upgrades.size()) return false;
    // Points into the building info's own list, so that list must outlive the pointer and not be
    // reallocated while the panel holds it.
    upgradeInfo = &buildingInfo->Upgrades[static_cast<std::size_t>(upgradeIndex)];
    return !upgradeInfo->IsMain;
}

void UpgradeWindowUpgradePanel::Show() {
    if (upgradeIndex < 0 || static_cast<std::size_t>(upgradeIndex) >= buildingInfo->Upgrades.size()) {
        Hide();
        return;
    }
    upgradeInfo = &buildingInfo->Upgrades[static_cast<std::size_t>(upgradeIndex)];
    const std::string& id = upgradeInfo->Id;
    if (parts.icon != nullptr) parts.icon->SetIcon(id);
    if (parts.title != nullptr) parts.title->SetText(id);

    // The last argument is the step from the current level: 0 for the level held, 1 for the one
    // after it. A null next level means there is nothing left to buy, which leaves the price empty
    // and hides its view.
    currentUpgrade = BuildingHelper::GetUpgradeLevel(*building, *buildingInfo, id, 0);
    nextUpgrade = BuildingHelper::GetUpgradeLevel(*building, *buildingInfo, id, 1);
    price = nextUpgrade != nullptr ? BuildingHelper::GetUpgradePrice(*player, *building, *buildingInfo, *upgradeInfo)
                                   : ResourceList();
    if (parts.priceView != nullptr) {
        parts.priceView->node()->SetActive(nextUpgrade != nullptr);
        if (nextUpgrade != nullptr) parts.priceView->Show(price);
    }
    if (parts.description != nullptr) parts.description->SetText(Describe(*upgradeInfo, currentUpgrade, nextUpgrade));

    isLimitedByDepend = BuildingHelper::IsUpgradeLimitedByDepend(*player, *building, *buildingInfo, id);
    // The three conditions exclude each other, so one holder shows at a time. A dependency limit
    // comes first, even when no next level exists; otherwise the next level decides between the
    // upgrade and max holders.
    if (parts.upgradeHolder != nullptr) parts.upgradeHolder->SetActive(!isLimitedByDepend && nextUpgrade != nullptr);
    if (parts.dependsHolder != nullptr) parts.dependsHolder->SetActive(isLimitedByDepend);
    if (parts.maxHolder != nullptr) parts.maxHolder->SetActive(!isLimitedByDepend && nextUpgrade == nullptr);
    if (isLimitedByDepend && parts.dependsLabel != nullptr && upgradeInfo->DependsOn.Count() > 0) {
        parts.dependsLabel->SetText(DependsText(*upgradeInfo));
    }
}

void UpgradeWindowUpgradePanel::Update(float) {
    // Without a current level the button keeps its last state.
    if (currentUpgrade == nullptr || parts.upgradeButton == nullptr) return;
    // Checked on each update because the wallet can change while the panel stays open, without
    // another Show.
    parts.upgradeButton->SetInteractable(!isLimitedByDepend && nextUpgrade != nullptr &&
                                         player->Wallet.Has(price, "time"));
}

void UpgradeWindowUpgradePanel::OnUpgradeClick() {
    // A click may arrive before Show or CanBeShown has filled these pointers, so each one is
    // checked before it is dereferenced.
    if (player == nullptr || building == nullptr || buildingInfo == nullptr || upgradeInfo == nullptr) return;
    if (BuildingHelper::Upgrade(*player, *building, *buildingInfo, *upgradeInfo)) NotifyChange();
}

}  // namespace cv
