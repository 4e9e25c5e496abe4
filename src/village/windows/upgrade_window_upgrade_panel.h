#pragma once
// One side upgrade of the building (every upgrade but the main one has its own panel, by its
// index in the building's upgrade list): what the next level changes, its price and button, or
// what holds it back, or that it is fully upgraded.
#include <string>

#include "economy/key_value_list.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingUpgradeInfo;
struct BuildingUpgradeInfoLevel;
class HoldableButton;
class Image;
class Node;
class ResourcesView;
class Text;

class UpgradeWindowUpgradePanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;
    void OnUpgradeClick();

    int UpgradeIndex() const { return upgradeIndex; }
    void SetUpgradeIndex(int value) { upgradeIndex = value; }
    const BuildingUpgradeInfo* UpgradeInfo() const { return upgradeInfo; }
    bool IsLimitedByDepend() const { return isLimitedByDepend; }

    // What a level step does, in the panel's words: an absolute upgrade by the difference, a
    // relative one (a factor around 1) from one percentage to the other. Without a next level,
    // what the current level gives.
    static std::string Describe(const BuildingUpgradeInfo& upgrade, const BuildingUpgradeInfoLevel* current,
                                const BuildingUpgradeInfoLevel* next);
    // "Requires ..." for the first requirement of the upgrade; empty when it has none.
    static std::string DependsText(const BuildingUpgradeInfo& upgrade);

    struct Parts {
        Image* icon = nullptr;
        Text* title = nullptr;
        Text* description = nullptr;
        Node* upgradeHolder = nullptr;
        ResourcesView* priceView = nullptr;
        HoldableButton* upgradeButton = nullptr;
        Node* dependsHolder = nullptr;
        Text* dependsLabel = nullptr;
        Node* maxHolder = nullptr;
    };
    void SetParts(const Parts& value) { parts = value; }

  protected:
    void Update(float dt) override;

  private:
    int upgradeIndex = 1;
    const BuildingUpgradeInfo* upgradeInfo = nullptr;
    const BuildingUpgradeInfoLevel* currentUpgrade = nullptr;
    const BuildingUpgradeInfoLevel* nextUpgrade = nullptr;
    bool isLimitedByDepend = false;
    ResourceList price;
    Parts parts;
};

}  // namespace cv
