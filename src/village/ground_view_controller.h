#pragma once
// The village's ground picture: a tap on it (or the start of a drag) closes the windows, drags
// move the camera, and its bounds are the camera's borders.
#include <functional>

#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace cv {

class SpriteRenderer;

class GroundViewController : public Component,
                             public IPointerClickHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler,
                             public IPinchHandler {
  public:
    void Init(std::function<void()> onClick) { this->onClick = std::move(onClick); }
    // The ground picture (the camera's borders).
    SpriteRenderer* Picture() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnPinch(PinchEventData& eventData) override;

  private:
    std::function<void()> onClick;
};

}  // namespace cv
