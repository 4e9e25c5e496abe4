#pragma once
// What a bonus building grants: one row per multiplier, whom it helps and by how much.
#include <string>
#include <vector>

#include "economy/multipliers.h"
#include "village/windows/upgrade_window_panel.h"

namespace cv {

class Image;
class LayoutElement;
class MultiplierBuildingLogic;
class Node;
class Text;

class UpgradeWindowMultiplierPanel : public UpgradeWindowPanel {
  public:
    bool CanBeShown(Player* player, cv::Building* building, const BuildingInfo* buildingInfo) override;
    void Show() override;

    // "The sawmills produce more resources"; empty for a variable the panel has no words for.
    static std::string TargetText(const Multipliers::Multiplier& multiplier);
    // "+25%" for 0.75 or 1.25; "0%" while the building is unbuilt.
    static std::string AmountText(const Multipliers::Multiplier& multiplier, int rank);

    // Wiring: row i shows targets[i] and amounts[i]; rows[i] is their holder (hidden past the
    // list), icons[i] (optional) a picture of the variable.
    void SetParts(std::vector<Node*> rows, std::vector<Text*> targets, std::vector<Text*> amounts,
                  std::vector<Image*> icons);
    void SetHeights(LayoutElement* element, float heightBase, float heightPerRow);

  private:
    MultiplierBuildingLogic* logic = nullptr;
    std::vector<Node*> rows;
    std::vector<Text*> targets;
    std::vector<Text*> amounts;
    std::vector<Image*> icons;
    LayoutElement* element = nullptr;
    float heightBase = 0.0f;
    float heightPerRow = 0.0f;
};

}  // namespace cv
