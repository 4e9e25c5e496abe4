#pragma once
// Builders of the upgrade window's panels, one per panel class, each adding its panel as the
// next child of the panels holder.
namespace cv {

class Node;
class UpgradeWindow;
class UpgradeWindowBuildPanel;
class UpgradeWindowBuildProgressPanel;
class UpgradeWindowFeedingPanel;
class UpgradeWindowMainUpgradePanel;
class UpgradeWindowMaxRankPanel;
class UpgradeWindowMultiplierPanel;
class UpgradeWindowNewRankPanel;
class UpgradeWindowPeoplePanel;
class UpgradeWindowProductionPanel;
class UpgradeWindowUpgradePanel;

namespace upgrade_ui {

constexpr int RequirementRows = 3;
constexpr int MultiplierRows = 4;
constexpr int PersonIcons = 16;
constexpr int PersonsPerRow = 10;

// The requirement rows' taps go to the window, which opens the required building.
UpgradeWindowBuildPanel* BuildBuildPanel(Node* parent, UpgradeWindow* window);
UpgradeWindowBuildProgressPanel* BuildProgressPanel(Node* parent);
UpgradeWindowNewRankPanel* BuildNewRankPanel(Node* parent);
UpgradeWindowMaxRankPanel* BuildMaxRankPanel(Node* parent);
UpgradeWindowMainUpgradePanel* BuildMainUpgradePanel(Node* parent);
// Named "UpgradeWindowUpgradePanel" followed by its index: "UpgradeWindowUpgradePanel1".
UpgradeWindowUpgradePanel* BuildUpgradePanel(Node* parent, int upgradeIndex);
UpgradeWindowMultiplierPanel* BuildMultiplierPanel(Node* parent);
UpgradeWindowPeoplePanel* BuildPeoplePanel(Node* parent);
UpgradeWindowProductionPanel* BuildProductionPanel(Node* parent);
UpgradeWindowFeedingPanel* BuildFeedingPanel(Node* parent);

}  // namespace upgrade_ui
}  // namespace cv
