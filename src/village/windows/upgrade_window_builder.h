#pragma once
// Builds the upgrade window on a screen-space canvas: a bottom sheet with the building's
// header and the panels in their order (build, construction, new rank, top rank, main level,
// one panel per side upgrade, bonuses, residents, production, food).
namespace cv {

class Balance;
class Node;
class UpgradeWindow;

// One side-upgrade panel for every upgrade beyond the main one that any building of the
// balance has.
UpgradeWindow* BuildUpgradeWindow(Node* canvas, const Balance* balance);
int SideUpgradePanelsNeeded(const Balance* balance);

}  // namespace cv
