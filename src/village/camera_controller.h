#pragma once
// The village camera: one-finger drag with inertia, a second finger (or the mouse wheel, or a
// right-drag) zooms between two limits, the view stays inside the ground, and it glides to a
// building when asked.
#include "engine/input/pointer_event_data.h"
#include "engine/math.h"
#include "engine/scene/component.h"

namespace cv {

class Camera;
class LocationVisualController;
class Node;
class SpriteRenderer;

class CameraController : public Component {
  public:
    static constexpr float DefaultZoomMin = 8.0f;
    static constexpr float DefaultZoomMax = 12.0f;
    static constexpr float ZoomInDuration = 2.0f;

    static CameraController* Instance();

    // Takes the camera's position as the target and the ground picture as the borders.
    void Init(LocationVisualController* visualController);
    void SetCanMove(bool value) { canMove = value; }
    bool CanMove() const { return canMove; }
    // Opens zoomed out by `delta` and eases back over 2 s (duration is not used), no dragging meanwhile.
    void ZoomIn(float delta, float duration = ZoomInDuration);
    void OnDrag(PointerEventData& eventData);
    void OnEndDrag(PointerEventData& eventData);
    // The mouse wheel (and platform pinches): zooms by the step, within the limits.
    void OnPinch(PinchEventData& eventData);
    // Glides so the target sits a little above the middle of the screen; 0 places at once.
    void Center(Node* target, float duration);
    void Center(Vec2 worldPoint, float duration);

    cv::Camera* Camera() const { return camera; }
    void SetCamera(cv::Camera* value) { camera = value; }
    Vec2 ZoomLimits() const { return zoomLimits; }
    void SetZoomLimits(Vec2 value) { zoomLimits = value; }
    float ZoomSpeed() const { return zoomSpeed; }
    void SetZoomSpeed(float value) { zoomSpeed = value; }
    void SetBorders(SpriteRenderer* value) { borders = value; }
    Vec3 TargetPosition() const { return targetPosition; }
    Vec3 Delta() const { return delta; }
    bool IsDragging() const { return isDragging; }
    int PointerDragId() const { return pointerDragId; }
    int PointerZoomId() const { return pointerZoomId; }
    // The drag and zoom fingers are forgotten by the views when their drags end.
    void ForgetDragPointer();
    void ForgetZoomPointer();
    // The position clamped to the ground (unchanged without borders).
    Vec3 ClampToBorders(Vec3 position) const;

  protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    float UnitsPerPixel() const;

    cv::Camera* camera = nullptr;
    Vec2 zoomLimits{DefaultZoomMin, DefaultZoomMax};
    float zoomSpeed = 2.0f;
    SpriteRenderer* borders = nullptr;
    Vec3 targetPosition;
    Vec3 delta;
    bool isDragging = false;
    bool canMove = true;
    int pointerDragId = -1;
    int pointerZoomId = -1;
    PointerEventData lastDragPointerEventData;
};

}  // namespace cv
