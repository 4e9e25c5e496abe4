#include "village/location_notificators_canvas.h"

#include "engine/input/event_handlers.h"
#include "engine/scene/node.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/graphic.h"
#include "village/building_view_controller.h"
#include "village/widgets/building_info_panel.h"

namespace cv {
namespace {

// An info panel floats over its building and is the easiest part of it to hit: a tap on it is a
// tap on the building, and a drag that starts on it moves the camera as the ground would.
class NotificatorTapRelay : public Component,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler,
                            public IPinchHandler {
  public:
    explicit NotificatorTapRelay(BuildingViewController* view) : view(view) {}
    void OnPointerClick(PointerEventData& e) override {
        if (BuildingViewController* v = view.Get()) v->OnPointerClick(e);
    }
    void OnBeginDrag(PointerEventData& e) override {
        if (BuildingViewController* v = view.Get()) v->OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override {
        if (BuildingViewController* v = view.Get()) v->OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (BuildingViewController* v = view.Get()) v->OnEndDrag(e);
    }
    void OnPinch(PinchEventData& e) override {
        if (BuildingViewController* v = view.Get()) v->OnPinch(e);
    }

  private:
    Ref<BuildingViewController> view;
};

}  // namespace

BuildingInfoPanel* LocationNotificatorsCanvas::AddNotificator(BuildingViewController* view, Building* building,
                                                              const BuildingInfo* buildingInfo) {
    BuildingInfoPanel* panel = MakeBuildingInfoPanel(node());
    // Named after its building so scripts and tests reach "NotificatorsCanvas/sawmill_1".
    if (view != nullptr) panel->node()->SetName(view->SlotId());
    panel->Init(view, building, buildingInfo);
    if (view != nullptr) {
        panel->node()->AddComponent<NotificatorTapRelay>(view);
        // The cards catch the finger (the panel draws them see-through to taps otherwise).
        for (const char* card : {"Content", "UpgradeTimer"}) {
            Node* cardNode = panel->node()->Find(card);
            Node* rim = cardNode != nullptr ? cardNode->Find("Rim") : nullptr;
            if (auto* graphic = rim != nullptr ? rim->GetComponent<Graphic>() : nullptr) graphic->SetRaycastTarget(true);
        }
    }
    buildingInfoPanels.push_back(panel);
    return panel;
}

}  // namespace cv
