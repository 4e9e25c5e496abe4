#pragma once
// One building slot of the village layout: a tap selects its building (the screen opens the
// upgrade window), a drag moves the camera, and its rank pieces follow the building's rank.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace cv {

class Building;
struct BuildingInfo;
class BuildingRankViewController;
class Node;

class BuildingViewController : public Component,
                               public IPointerClickHandler,
                               public IBeginDragHandler,
                               public IDragHandler,
                               public IEndDragHandler,
                               public IPinchHandler {
  public:
    using ClickHandler = std::function<void(BuildingViewController*)>;

    void Init(Building* building, const BuildingInfo* buildingInfo, ClickHandler onClick);
    void Hide();
    void Select() {}
    void Deselect() {}

    const std::string& SlotId() const { return slotId; }
    void SetSlotId(std::string value) { slotId = std::move(value); }
    cv::Building* Building() const { return building; }
    const cv::BuildingInfo* BuildingInfo() const { return buildingInfo; }
    bool IsDragging() const { return isDragging; }

    // The last shown anchor, or the view itself when none is shown.
    Node* NotificationPivot() const;
    Node* CenterPivot() const;
    void SetPivots(std::vector<Node*> notificatorPivots, std::vector<Node*> centerPivots);
    const std::vector<BuildingRankViewController*>& BuildingRankViews() const { return buildingRankViews; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnPinch(PinchEventData& eventData) override;

  protected:
    void Update(float dt) override;

  private:
    std::string slotId;
    std::vector<Node*> notificatorPivots;
    std::vector<Node*> centerPivots;
    cv::Building* building = nullptr;
    const cv::BuildingInfo* buildingInfo = nullptr;
    ClickHandler onClick;
    bool isDragging = false;
    std::vector<BuildingRankViewController*> buildingRankViews;
};

}  // namespace cv
