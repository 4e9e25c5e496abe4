#pragma once
// The village screen's own controls over the layout: the navigation buttons along the bottom,
// the worker counter and the gem counter at the top, the castle's gold bar.
namespace cv {

class HardIndicator;
class HoldableButton;
class Node;
class ResourceViewBar;
class Text;
class UnitsIndicator;

struct LocationHud {
    HoldableButton* castleButton = nullptr;
    HoldableButton* villageButton = nullptr;
    HoldableButton* lootButton = nullptr;
    HoldableButton* minerButton = nullptr;
    HoldableButton* mapButton = nullptr;
    HoldableButton* workersButton = nullptr;
    HoldableButton* shopButton = nullptr;
    HoldableButton* gemShopButton = nullptr;
    HoldableButton* x2Button = nullptr;
    Text* x2AdsButtonText = nullptr;
    UnitsIndicator* unitsBar = nullptr;
    HardIndicator* hardIndicator = nullptr;
    ResourceViewBar* goldBar = nullptr;
};

LocationHud BuildLocationHud(Node* canvas);

}  // namespace cv
