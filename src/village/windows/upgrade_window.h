#pragma once
// The window a building tap opens: the building's name, rank and workers over a stack of
// panels, each of which decides for itself whether it applies to the building as it stands.
// After a successful action the panel asks the window to rebuild, so the panels always match
// the building's new state.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace cv {

class AssignWindow;
class Balance;
class Building;
struct BuildingInfo;
class Image;
class LocationVisualController;
class Node;
class Player;
class RectTransform;
class ScrollRect;
class Text;
class UpgradeWindowPanel;

class UpgradeWindow : public Component {
  public:
    // Hides the window (the village screen calls it once at start).
    void Init();
    void Show(const Balance* balance, Player* player, const std::string& slotId, cv::Building* building,
              const BuildingInfo* buildingInfo);
    // Forgets the building and hides the window.
    void Hide();
    // A panel's action changed the building: the same building again, if the window is showing.
    void OnPanelChange(UpgradeWindowPanel* panel);
    // The workers row's button: the assign window instead of this one.
    void OnAssignClick();
    // A requirement row's tap: the camera goes to the slot's building over 1 s and the window
    // shows that building. Nothing when the layout has no view of the slot.
    void CenterOn(const std::string& slotId);

    cv::Building* Building() const { return building; }
    const BuildingInfo* Info() const { return buildingInfo; }
    const std::string& SlotId() const { return slotId; }
    bool IsShown() const;
    const std::vector<UpgradeWindowPanel*>& Panels() const { return panels; }

    void SetAssignWindow(AssignWindow* window) { assignWindow = window; }
    void SetVisualController(LocationVisualController* value) { visualController = value; }

    // Wiring (the builder).
    struct Parts {
        Image* icon = nullptr;
        Text* titleValue = nullptr;
        Text* descValue = nullptr;
        Text* rankValue = nullptr;
        Node* rankHolder = nullptr;
        Node* assignPanel = nullptr;
        Text* assignLabel = nullptr;
        Node* panelsParent = nullptr;
        // The sheet grows with the shown panels up to maxHeightShare of the screen; beyond
        // that the panels scroll inside the viewport.
        RectTransform* sheet = nullptr;
        RectTransform* viewport = nullptr;
        ScrollRect* scroll = nullptr;
        float headerHeight = 0.0f;
        float assignHeight = 0.0f;
        float bottomPadding = 0.0f;
        float maxHeightShare = 0.6f;
    };
    void SetParts(const Parts& value) { parts = value; }

    // Sizes the sheet for the panels shown now (also done every frame).
    void FitSheet();

  protected:
    void LateUpdate(float dt) override;

  private:
    void GatherPanels();

    Parts parts;
    AssignWindow* assignWindow = nullptr;
    LocationVisualController* visualController = nullptr;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::string slotId;
    cv::Building* building = nullptr;
    const BuildingInfo* buildingInfo = nullptr;
    std::vector<UpgradeWindowPanel*> panels;
};

}  // namespace cv
