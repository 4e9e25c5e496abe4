/*
 * Carries the life cycle the panels share: Init stores the context, lets the panel fill itself and
 * then activates it, while NotifyChange reports back through the stored handler.
 */
#include "village/windows/upgrade_window_panel.h"

#include "engine/scene/node.h"

namespace cv {

void UpgradeWindowPanel::Init(const Balance* balance, Player* player, cv::Building* building,
                              const BuildingInfo* buildingInfo, ChangeHandler onChange) {
    this->balance = balance;
    this->player = player;
    this->building = building;
    this->buildingInfo = buildingInfo;
    this->onChange = std::move(onChange);
    // Cleared before Show, or a Hide from an earlier use would keep the panel dark.
    hiddenByShow = false;
    Show();
    if (!hiddenByShow) node()->SetActive(true);
}

void UpgradeWindowPanel::Hide() {
    hiddenByShow = true;
    node()->SetActive(false);
}

bool UpgradeWindowPanel::IsShown() const {
    return node()->ActiveSelf();
}

void UpgradeWindowPanel::NotifyChange() {
    // A copy: the rebuild may Init this very panel again and replace the handler.
    ChangeHandler handler = onChange;
    if (handler) handler(this);
}

}  // namespace cv
