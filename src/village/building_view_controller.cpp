/*
 * Ties one building to its view and passes pointer input on. Init stores the building data and
 * click handler and gathers the rank views, which Update then checks against the building on each
 * call. A tap goes to the handler and then centres the camera; drags and pinches go to the current
 * CameraController, if there is one.
 */
#include "village/building_view_controller.h"

#include "economy/player.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/scene/node.h"
#include "village/camera_controller.h"
#include "village/layout/rank_piece.h"

namespace cv {
namespace {

constexpr float TapCenterDuration = 0.5f;

// Searches from the back, so later pivots win: with A and B shown and C hidden after them, B is
// returned. Null and destroyed entries are skipped.
Node* LastShown(const std::vector<Node*>& pivots, Node* fallback) {
    for (auto it = pivots.rbegin(); it != pivots.rend(); ++it) {
        if (*it != nullptr && !(*it)->IsDestroyed() && (*it)->ActiveInHierarchy()) return *it;
    }
    return fallback;
}

}  // namespace

void BuildingViewController::Init(cv::Building* building, const cv::BuildingInfo* buildingInfo, ClickHandler onClick) {
    this->building = building;
    this->buildingInfo = buildingInfo;
    this->onClick = std::move(onClick);
    // The layout's tap box stays as the tap area but is no longer drawn.
    if (auto* placeholder = GetComponent<SpriteRenderer>()) placeholder->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    // Starting from an empty list keeps a repeated Init from listing the same rank views twice.
    // Only direct children are looked at.
    buildingRankViews.clear();
    for (int i = 0; i < node()->ChildCount(); ++i) {
        if (auto* rankView = node()->GetChild(i)->GetComponent<BuildingRankViewController>()) {
            buildingRankViews.push_back(rankView);
            rankView->InitOrder();
        }
    }
    if (building != nullptr && buildingInfo != nullptr) {
        // A first check here, so the rank views need not wait for the next Update to match the
        // building.
        for (BuildingRankViewController* rankView : buildingRankViews) rankView->Check(*building, *buildingInfo);
    }
}

void BuildingViewController::Hide() { node()->SetActive(false); }

void BuildingViewController::SetPivots(std::vector<Node*> notificators, std::vector<Node*> centers) {
    notificatorPivots = std::move(notificators);
    centerPivots = std::move(centers);
}

Node* BuildingViewController::NotificationPivot() const { return LastShown(notificatorPivots, node()); }
Node* BuildingViewController::CenterPivot() const { return LastShown(centerPivots, node()); }

void BuildingViewController::Update(float) {
    if (building == nullptr || buildingInfo == nullptr) return;
    for (BuildingRankViewController* rankView : buildingRankViews) rankView->Check(*building, *buildingInfo);
}

void BuildingViewController::OnPointerClick(PointerEventData&) {
    // A click that arrives during a drag is not a tap and must neither select the building nor
    // move the camera.
    if (isDragging) return;
    if (onClick) onClick(this);
    if (CameraController* camera = CameraController::Instance()) camera->Center(node(), TapCenterDuration);
}

void BuildingViewController::OnBeginDrag(PointerEventData&) {
    // Starting to move the view closes the upgrade window (the assign window stays).
    if (onClick) onClick(nullptr);
}

void BuildingViewController::OnDrag(PointerEventData& eventData) {
    isDragging = true;
    if (CameraController* camera = CameraController::Instance()) camera->OnDrag(eventData);
}

void BuildingViewController::OnEndDrag(PointerEventData& eventData) {
    isDragging = false;
    // The camera forgets the lifted finger here; with the old id kept, a later finger with another
    // id would be taken for the zoom finger.
    if (CameraController* camera = CameraController::Instance()) camera->OnEndDrag(eventData);
}

void BuildingViewController::OnPinch(PinchEventData& eventData) {
    if (CameraController* camera = CameraController::Instance()) camera->OnPinch(eventData);
}

}  // namespace cv
