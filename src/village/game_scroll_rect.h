#pragma once
// The world map's scroll view: one finger scrolls it, a second finger zooms it by scaling the
// content around the middle of the view, and so does the mouse wheel on the desktop.
#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/ui/scroll_rect.h"

namespace cv {

// The zoom settings of a map scroll view; found on the scroll view's own node when not wired.
class GameScrollRectParams : public Component {
  public:
    static constexpr Vec2 DefaultZoomLimits{1.0f, 2.0f};
    static constexpr float DefaultZoomSpeed = 8.0f;

    // Least and greatest content scale.
    Vec2 ZoomLimits() const { return zoomLimits; }
    void SetZoomLimits(Vec2 value) { zoomLimits = value; }
    float ZoomSpeed() const { return zoomSpeed; }
    void SetZoomSpeed(float value) { zoomSpeed = value; }

  private:
    Vec2 zoomLimits = DefaultZoomLimits;
    float zoomSpeed = DefaultZoomSpeed;
};

class GameScrollRect : public ScrollRect, public IPinchHandler {
  public:
    void SetParams(GameScrollRectParams* value) { gameScrollRectParams = value; }
    // The wired settings, else those on this node, else null (the defaults apply).
    GameScrollRectParams* Params() const;
    Vec2 ZoomLimits() const;
    float ZoomSpeed() const;

    int DragPointerId() const { return dragPointerId; }
    int ZoomPointerId() const { return zoomPointerId; }
    // The content's present (uniform) scale.
    float Scale() const;

    // Scales the content to `value` and keeps the content point at the middle of the view there.
    void Zoom(float value);
    // The content point (from its lower-left corner, unscaled units) at the middle of the view
    // for a normalised scroll position.
    Vec2 GetPosForScrollOffset(Vec2 offset) const;
    // The normalised scroll position that puts the content point at the middle of the view at
    // that scale (0 on an axis where the content does not fill the view).
    Vec2 GetScrollOffsetFor(Vec2 pos, float scale) const;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    // The wheel zooms the map instead of scrolling it.
    void OnScroll(PointerEventData& eventData) override;
    // A wheel step (or a pinch whose fingers do not come through the drags) zooms by its step.
    void OnPinch(PinchEventData& eventData) override;

  private:
    float ClampZoom(float value) const;

    Ref<GameScrollRectParams> gameScrollRectParams;
    int dragPointerId = -1;
    int zoomPointerId = -1;
    Vec2 dragPosition;
    // The content moved under the dragging finger (a zoom): its scroll starts again from where
    // the finger is before it moves the content, so the map does not jump back.
    bool regrab = false;
};

}  // namespace cv
