#pragma once
// The layer above the village layout that holds one info panel per building.
#include <vector>

#include "engine/scene/component.h"

namespace cv {

class Building;
struct BuildingInfo;
class BuildingInfoPanel;
class BuildingViewController;

class LocationNotificatorsCanvas : public Component {
  public:
    BuildingInfoPanel* AddNotificator(BuildingViewController* view, Building* building, const BuildingInfo* buildingInfo);
    const std::vector<BuildingInfoPanel*>& BuildingInfoPanels() const { return buildingInfoPanels; }

  private:
    std::vector<BuildingInfoPanel*> buildingInfoPanels;
};

}  // namespace cv
