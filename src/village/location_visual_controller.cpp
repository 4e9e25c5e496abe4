/*
 * Collects the building views under this node once, in Init, and keeps that list for later lookups
 * and deselecting. SetParts comes before Init, which uses the ground, canvas, centre point and
 * zoom offset stored there. Init pairs each view with a slot by id: a slot with a building gets an
 * initialised view and, given a canvas, a notificator; the other views are hidden. Camera moves go
 * through the camera singleton and are skipped while there is none.
 */
#include "village/location_visual_controller.h"

#include "economy/location_controller.h"
#include "engine/scene/node.h"
#include "village/building_view_controller.h"
#include "village/camera_controller.h"
#include "village/ground_view_controller.h"
#include "village/location_notificators_canvas.h"

namespace cv {
namespace {
constexpr float SlotCenterDuration = 0.5f;
}

void LocationVisualController::SetParts(LocationNotificatorsCanvas* notificators, GroundViewController* ground,
                                        Node* centerPoint, float zoomOffset) {
    notificatorsCanvas = notificators;
    groundView = ground;
    loadCenterPoint = centerPoint;
    startZoomOffset = zoomOffset;
}

void LocationVisualController::Init(LocationController* locationController, std::function<void()> onGroundClick,
                                    std::function<void(BuildingViewController*)> onBuildingClick) {
    if (groundView != nullptr) groundView->Init(std::move(onGroundClick));
    // The views below are given the member, because the parameter holds no dependable value after
    // this move.
    this->onBuildingClick = std::move(onBuildingClick);
    buildingViewControllers = node()->GetComponentsInChildren<BuildingViewController>(true);
    for (BuildingViewController* view : buildingViewControllers) {
        // With no location controller the pair holds two nulls, so the view is hidden like one
        // whose slot has no building.
        auto [slot, slotInfo] = locationController != nullptr ? locationController->GetLocationSlot(view->SlotId())
                                                              : std::pair<LocationSlot*, const LocationSlotInfo*>{};
        if (slot != nullptr && slotInfo != nullptr && slot->Building != nullptr) {
            view->Init(slot->Building.get(), slotInfo->BuildingInfo, this->onBuildingClick);
            if (notificatorsCanvas != nullptr) {
                notificatorsCanvas->AddNotificator(view, slot->Building.get(), slotInfo->BuildingInfo);
            }
        } else {
            // A hidden view stays in the list, so FindView can still return it.
            view->Hide();
        }
    }
    if (loadCenterPoint != nullptr) Center(loadCenterPoint, 0.0f);
    if (CameraController* camera = CameraController::Instance()) camera->ZoomIn(startZoomOffset);
}

BuildingViewController* LocationVisualController::FindView(const std::string& slotId) const {
    for (BuildingViewController* view : buildingViewControllers) {
        if (view != nullptr && view->SlotId() == slotId) return view;
    }
    return nullptr;
}

void LocationVisualController::Center(const std::string& slotId) {
    BuildingViewController* view = FindView(slotId);
    if (view == nullptr) return;
    Center(view->CenterPivot(), SlotCenterDuration);
    // Called as soon as the camera call returns, with the same callback the views got in Init.
    if (onBuildingClick) onBuildingClick(view);
}

void LocationVisualController::Center(Node* target, float duration) {
    if (CameraController* camera = CameraController::Instance()) camera->Center(target, duration);
}

void LocationVisualController::DeselectAll() {
    for (BuildingViewController* view : buildingViewControllers) {
        if (view != nullptr) view->Deselect();
    }
}

SpriteRenderer* LocationVisualController::Borders() const {
    return groundView != nullptr ? groundView->Picture() : nullptr;
}

}  // namespace cv
