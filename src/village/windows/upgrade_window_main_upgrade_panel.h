#pragma once
// The building's main level: how far it has come within the levels of its rank, and the
// button that buys the next one (hold it to buy several).
#include "economy/key_value_list.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingUpgradeInfo;
struct BuildingUpgradeInfoLevel;
class HoldableButton;
class Image;
class ResourcesView;
class Text;

class UpgradeWindowMainUpgradePanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;
    void OnUpgradeClick();

    const BuildingUpgradeInfo* UpgradeInfo() const { return upgradeInfo; }

    // Wiring. The icon shows the upgrade's own picture.
    void SetParts(Image* icon, Image* levelFill, Text* levelLabel, ResourcesView* priceView,
                  HoldableButton* upgradeButton);

  protected:
    void Update(float dt) override;

  private:
    const BuildingUpgradeInfo* upgradeInfo = nullptr;
    const BuildingUpgradeInfoLevel* currentUpgrade = nullptr;
    const BuildingUpgradeInfoLevel* nextUpgrade = nullptr;
    ResourceList price;
    Image* icon = nullptr;
    Image* levelFill = nullptr;
    Text* levelLabel = nullptr;
    ResourcesView* priceView = nullptr;
    HoldableButton* upgradeButton = nullptr;
};

}  // namespace cv
