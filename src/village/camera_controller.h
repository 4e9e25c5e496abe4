#pragma once
// The village camera: one-finger drag with inertia, a second finger (or the mouse wheel, or a
// right-drag) zooms between two limits, the view stays inside the ground, and it glides to a
// building when asked.
#include "engine/input/pointer_event_data.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/time/tween.h"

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
    // Share of the glide kept per frame at 60 frames per second.
    static constexpr float GlideKeptPerFrame = 0.9f;
    // A centred target sits this share of the view's height above the middle.
    static constexpr float CenterLift = 0.15f;

    // The controller most recently woken or initialised; null once it is destroyed.
    static CameraController* Instance();

    // Takes the camera's position as the target and the ground picture as the borders.
    void Init(LocationVisualController* visualController);
    // Another part's lock (the tutorial). Glides and zoom-ins lock the camera on their own as
    // well, so ending one never lifts this lock.
    void SetCanMove(bool value) { canMove = value; }
    // Drags are taken and the camera placed every frame: not locked and not animating.
    bool CanMove() const;
    // Opens zoomed out by `delta` and eases back over 2 s (duration is not used), no dragging meanwhile.
    void ZoomIn(float delta, float duration = ZoomInDuration);
    void OnDrag(PointerEventData& eventData);
    void OnEndDrag(PointerEventData& eventData);
    // The mouse wheel (and pinches whose fingers do not come through the drags): divides the
    // size by the step, within the limits.
    void OnPinch(PinchEventData& eventData);
    // Glides so the target sits a little above the middle of the screen; 0 places at once.
    void Center(Node* target, float duration);
    void Center(Vec2 worldPoint, float duration);

    cv::Camera* Camera() const { return camera.Get(); }
    // Also takes the camera's position as the target.
    void SetCamera(cv::Camera* value);
    Vec2 ZoomLimits() const { return zoomLimits; }
    void SetZoomLimits(Vec2 value) { zoomLimits = value; }
    float ZoomSpeed() const { return zoomSpeed; }
    void SetZoomSpeed(float value) { zoomSpeed = value; }
    SpriteRenderer* Borders() const { return borders.Get(); }
    void SetBorders(SpriteRenderer* value);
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
    float ClampZoom(float size) const;
    bool Animating() const { return moveTween.IsActive() || zoomTween.IsActive(); }
    // Whether the pinch's fingers also reach a drag handler (then the two-finger drag rule
    // zooms, and the pinch must not zoom a second time).
    static bool PinchComesThroughDrags(const PinchEventData& eventData);

    Ref<cv::Camera> camera;
    Vec2 zoomLimits{DefaultZoomMin, DefaultZoomMax};
    float zoomSpeed = 2.0f;
    Ref<SpriteRenderer> borders;
    Vec3 targetPosition;
    Vec3 delta;
    bool isDragging = false;
    bool canMove = true;
    int pointerDragId = -1;
    int pointerZoomId = -1;
    PointerEventData lastDragPointerEventData;
    Tween moveTween;
    Tween zoomTween;
    float zoomRestSize = 0.0f;  // the size a running zoom-in returns to
};

}  // namespace cv
