#pragma once
// Offers to build an unbuilt building: its price and the build button, or, while another
// building must stand first, the list of those buildings.
#include <vector>

#include "economy/key_value_list.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingRankInfo;
class HoldableButton;
class LayoutElement;
class Node;
class ResourcesView;
class UpgradeWindowBuildRequirement;

class UpgradeWindowBuildPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;
    void OnBuildClick();

    const BuildingRankInfo* NextRank() const { return nextRank; }
    bool IsLimitedByDepend() const { return isLimitedByDepend; }

    // Wiring. The panel's height follows what it shows: heightBuild with the price and button,
    // heightDependsBase plus heightPerRow for each requirement row otherwise.
    void SetParts(Node* dependenciesHolder, Node* buildHolder, ResourcesView* priceView, HoldableButton* buildButton,
                  std::vector<UpgradeWindowBuildRequirement*> dependencies);
    void SetHeights(LayoutElement* element, float heightBuild, float heightDependsBase, float heightPerRow);

  protected:
    void Update(float dt) override;

  private:
    const BuildingRankInfo* nextRank = nullptr;
    ResourceList price;
    bool isLimitedByDepend = false;
    std::vector<UpgradeWindowBuildRequirement*> dependencies;
    Node* dependenciesHolder = nullptr;
    Node* buildHolder = nullptr;
    ResourcesView* priceView = nullptr;
    HoldableButton* buildButton = nullptr;
    LayoutElement* element = nullptr;
    float heightBuild = 0.0f;
    float heightDependsBase = 0.0f;
    float heightPerRow = 0.0f;
};

}  // namespace cv
