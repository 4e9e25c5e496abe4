/*
 * Declares the panel that sells the next rank: Show looks the rank up and fills the wired parts,
 * Update refreshes the button, and a click leads to OnBuildClick.
 */
#pragma once
// Offers the next rank once every upgrade has reached what the current rank allows.
#include <optional>

#include "economy/key_value_list.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

struct BuildingRankInfo;
class HoldableButton;
class ResourcesView;
class Text;

class UpgradeWindowNewRankPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;
    void OnBuildClick();

    const BuildingRankInfo* NextRank() const { return nextRank; }

    // Wiring.
    void SetParts(HoldableButton* buildButton, ResourcesView* priceView, Text* rankFrom, Text* rankTo);

  protected:
    void Update(float dt) override;

  private:
    // Null until Show finds a rank, and null again if a later Show finds none. The panel does not
    // own it.
    const BuildingRankInfo* nextRank = nullptr;
    HoldableButton* buildButton = nullptr;
    ResourcesView* priceView = nullptr;
    Text* rankFrom = nullptr;
    Text* rankTo = nullptr;
};

}  // namespace cv
