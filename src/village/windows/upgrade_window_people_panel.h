#pragma once
// A house's residents: one seat per worker the current rank allows, filled for each worker the
// house holds now.
#include <vector>

#include "village/windows/upgrade_window_panel.h"

namespace cv {

class LayoutElement;
class Node;

class UpgradeWindowPeoplePanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;

    int Count() const { return count; }
    int Max() const { return max; }

    // Wiring: `icons` holds the person icons, each with its "filled" marker as first child.
    // The panel is heightBase tall plus heightPerRow for every row of perRow seats in use.
    void SetParts(Node* icons);
    void SetHeights(LayoutElement* element, float heightBase, float heightPerRow, int perRow);

  private:
    Node* icons = nullptr;
    int count = 0;
    int max = 0;
    LayoutElement* element = nullptr;
    float heightBase = 0.0f;
    float heightPerRow = 0.0f;
    int perRow = 0;
};

}  // namespace cv
