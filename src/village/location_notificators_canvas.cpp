#include "village/location_notificators_canvas.h"

#include "engine/scene/node.h"
#include "village/building_view_controller.h"
#include "village/widgets/building_info_panel.h"

namespace cv {

BuildingInfoPanel* LocationNotificatorsCanvas::AddNotificator(BuildingViewController* view, Building* building,
                                                              const BuildingInfo* buildingInfo) {
    BuildingInfoPanel* panel = MakeBuildingInfoPanel(node());
    // Named after its building so scripts and tests reach "NotificatorsCanvas/sawmill_1".
    if (view != nullptr) panel->node()->SetName(view->SlotId());
    panel->Init(view, building, buildingInfo);
    buildingInfoPanels.push_back(panel);
    return panel;
}

}  // namespace cv
