#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging (and the wheel), with
// inertia after release and elastic edges (or clamped, or free). normalizedPosition is 0..1 on
// each axis: (0, 0) shows the content's lower-left end, (1, 1) its upper-right end. A content
// smaller than the viewport along an axis cannot scroll there: it springs back to where its
// pivot puts it, and reports 0 on that axis.
//
// Subclasses (the world map's zooming scroll view) may override the handlers and call these.
#include "common/event.h"
#include "engine/input/event_handlers.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* Content() const { return content; }
    void SetContent(RectTransform* rt) { content = rt; }
    // Defaults to the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rt) { viewport = rt; }
    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    void SetHorizontal(bool v) { horizontal = v; }
    void SetVertical(bool v) { vertical = v; }
    MovementType GetMovementType() const { return movementType; }
    void SetMovementType(MovementType v) { movementType = v; }
    float Elasticity() const { return elasticity; }  // seconds to spring back
    void SetElasticity(float v) { elasticity = v; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool v) { inertia = v; }
    // Velocity kept per second after release (0.135: it falls to 13.5 % each second).
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float v) { decelerationRate = v; }
    // Canvas units per wheel step.
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float v) { scrollSensitivity = v; }

    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    // Raised with the normalized position whenever the content moves.
    Event<Vec2> OnValueChanged;

    // Bounds of the viewport and of the content, in the viewport's local space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // Spring and glide step (LateUpdate runs it with the frame time).
    void Step(float dt);

protected:
    void LateUpdate(float dt) override;

    // How far the content must move so that it covers the view (0 where it already does).
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);

private:
    void SetNormalizedOnAxis(float value, int axis);
    Vec2 ViewToContentParent(Vec2 viewVector) const;
    float NormalizedOnAxis(int axis) const;
    static float RubberDelta(float overStretching, float viewSize);

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30.0f;

    Vec2 velocity;
    bool dragging = false;
    bool scrolling = false;
    int dragPointerId = -1;
    Vec2 pointerStartLocalCursor;
    Vec2 contentStartPosition;
    Vec2 prevPosition;
    bool hasPrevPosition = false;
    Vec2 lastNotified{-1.0f, -1.0f};
};

}  // namespace cv
