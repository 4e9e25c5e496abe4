#pragma once
// Sits on the loaded village layout: binds each building view to its slot, creates the info
// panels and places the camera at load.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace cv {

class BuildingViewController;
class GroundViewController;
class LocationController;
class LocationNotificatorsCanvas;
class Node;
class SpriteRenderer;

class LocationVisualController : public Component {
  public:
    void Init(LocationController* locationController, std::function<void()> onGroundClick,
              std::function<void(BuildingViewController*)> onBuildingClick);
    // Centres the camera on the slot's view over 0.5 s, then selects it. Unknown id: nothing.
    void Center(const std::string& slotId);
    void Center(Node* target, float duration);
    void DeselectAll();
    // The first view of the slot, or null.
    BuildingViewController* FindView(const std::string& slotId) const;

    // The ground picture (its bounds are the camera's borders); null without a ground.
    SpriteRenderer* Borders() const;
    const std::vector<BuildingViewController*>& BuildingViewControllers() const { return buildingViewControllers; }

    // Wiring.
    void SetParts(LocationNotificatorsCanvas* notificatorsCanvas, GroundViewController* groundView,
                  Node* loadCenterPoint, float startZoomOffset);
    LocationNotificatorsCanvas* NotificatorsCanvas() const { return notificatorsCanvas; }
    GroundViewController* GroundView() const { return groundView; }

  private:
    LocationNotificatorsCanvas* notificatorsCanvas = nullptr;
    GroundViewController* groundView = nullptr;
    Node* loadCenterPoint = nullptr;
    float startZoomOffset = 2.0f;
    std::vector<BuildingViewController*> buildingViewControllers;
    std::function<void(BuildingViewController*)> onBuildingClick;
};

}  // namespace cv
