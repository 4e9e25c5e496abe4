#include "village/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/scene/screen.h"
#include "engine/time/time.h"
#include "engine/ui/ui_tweens.h"
#include "village/location_visual_controller.h"

namespace cv {
namespace {

Ref<CameraController>& CurrentInstance() {
    static Ref<CameraController> instance;
    return instance;
}

// The frame rate the glide's per-frame share is tuned for.
constexpr float GlideFrameRate = 60.0f;
// A glide step this small (world units per frame) no longer shows.
constexpr float GlideRestStep = 1e-5f;
// Bounds of one zoom-finger move's push, so a jump of the finger cannot fling the zoom.
constexpr float MaxZoomStep = 5.0f;
constexpr float ZoomStepShare = 0.25f;

}  // namespace

CameraController* CameraController::Instance() { return CurrentInstance().Get(); }

void CameraController::Awake() {
    CurrentInstance() = this;
    if (!camera) SetCamera(GetComponent<cv::Camera>());
}

void CameraController::OnDestroy() {
    if (CurrentInstance().Get() == this) CurrentInstance().Reset();
    moveTween.Kill();
    zoomTween.Kill();
}

void CameraController::Init(LocationVisualController* visualController) {
    CurrentInstance() = this;
    if (cv::Camera* cam = camera.Get()) targetPosition = cam->node()->Position();
    borders = visualController != nullptr ? visualController->Borders() : nullptr;
}

void CameraController::SetCamera(cv::Camera* value) {
    camera = value;
    if (value != nullptr) targetPosition = value->node()->Position();
}

void CameraController::SetBorders(SpriteRenderer* value) { borders = value; }

bool CameraController::CanMove() const { return canMove && !Animating(); }

float CameraController::UnitsPerPixel() const {
    const cv::Camera* cam = camera.Get();
    return cam != nullptr ? cam->UnitsPerPixel() : 0.0f;
}

float CameraController::ClampZoom(float size) const {
    return std::clamp(size, zoomLimits.x, std::max(zoomLimits.x, zoomLimits.y));
}

Vec3 CameraController::ClampToBorders(Vec3 position) const {
    const SpriteRenderer* ground = borders.Get();
    if (ground == nullptr || !camera) return position;
    const Rect bounds = ground->WorldBounds();
    const Vec2 c = bounds.Center();
    const Vec2 e{bounds.w * 0.5f, bounds.h * 0.5f};
    const float upp = UnitsPerPixel();
    const float halfWidth = upp * Screen::width * 0.5f;
    const float halfHeight = upp * Screen::height * 0.5f;
    // A view wider (or taller) than the ground shows all of it, centred: pinned to one edge, a
    // landscape window would show the village squeezed to one side of an empty sky.
    if (halfWidth >= e.x) {
        position.x = c.x;
    } else {
        position.x = std::clamp(position.x, c.x - e.x + halfWidth, c.x + e.x - halfWidth);
    }
    if (halfHeight >= e.y) {
        position.y = c.y;
    } else {
        position.y = std::clamp(position.y, c.y - e.y + halfHeight, c.y + e.y - halfHeight);
    }
    return position;
}

void CameraController::OnDrag(PointerEventData& eventData) {
    cv::Camera* cam = camera.Get();
    if (!CanMove() || cam == nullptr) return;
    if (pointerDragId == -1) pointerDragId = eventData.PointerId;

    if (eventData.PointerId == pointerDragId) {
        // While a second finger zooms, the first one holds the view still.
        if (pointerZoomId != -1) return;
        lastDragPointerEventData = eventData;
        isDragging = true;
        const float upp = UnitsPerPixel();
        const Vec3 step{-eventData.Delta.x * upp, -eventData.Delta.y * upp, 0.0f};
        targetPosition = ClampToBorders(targetPosition + step);
        delta = step;
        return;
    }

    if (pointerZoomId != -1 && pointerZoomId != eventData.PointerId) return;
    pointerZoomId = eventData.PointerId;
    isDragging = false;
    delta = {};
    // Positive when the finger moves away from the dragging finger: the view zooms in.
    const Vec2 p = eventData.Position;
    const Vec2 q = lastDragPointerEventData.Position;
    const Vec2 d = eventData.Delta;
    const float z = std::clamp(((p.x - q.x) * d.x + (p.y - q.y) * d.y) / Screen::height, -MaxZoomStep, MaxZoomStep);
    const float size = cam->OrthographicSize() + ZoomStepShare * (-z * Time::deltaTime * zoomSpeed);
    cam->SetOrthographicSize(ClampZoom(size));
}

void CameraController::OnEndDrag(PointerEventData& eventData) {
    // One finger may be both (the dragging finger lifted first and the other took its place).
    if (eventData.PointerId == pointerDragId) ForgetDragPointer();
    if (eventData.PointerId == pointerZoomId) ForgetZoomPointer();
}

void CameraController::ForgetDragPointer() {
    pointerDragId = -1;
    isDragging = false;
}

void CameraController::ForgetZoomPointer() { pointerZoomId = -1; }

bool CameraController::PinchComesThroughDrags(const PinchEventData& eventData) {
    const InputSystem& input = InputSystem::Main();
    for (const int id : {eventData.PointerA, eventData.PointerB}) {
        const PointerEventData* data = input.GetPointerData(id);
        if (data != nullptr && data->PointerDrag != nullptr) return true;
    }
    return false;
}

void CameraController::OnPinch(PinchEventData& eventData) {
    cv::Camera* cam = camera.Get();
    if (!CanMove() || cam == nullptr || !(eventData.ScaleDelta > 0.0f)) return;
    if (!eventData.FromWheel) {
        auto followed = [this](int id) { return id >= 0 && (id == pointerDragId || id == pointerZoomId); };
        if (followed(eventData.PointerA) || followed(eventData.PointerB) || PinchComesThroughDrags(eventData)) return;
    }
    cam->SetOrthographicSize(ClampZoom(cam->OrthographicSize() / eventData.ScaleDelta));
}

void CameraController::Update(float dt) {
    cv::Camera* cam = camera.Get();
    if (cam == nullptr) return;
    if (!CanMove()) {
        // Whatever locks the camera owns it now; an old glide must not resume afterwards.
        delta = {};
        return;
    }
    if (!isDragging && dt > 0.0f) {
        targetPosition = targetPosition + delta;
        // The step already covers one frame of finger movement; only its decay follows time,
        // so the glide lasts as long at any frame rate.
        delta = delta * std::pow(GlideKeptPerFrame, dt * GlideFrameRate);
        if (std::fabs(delta.x) < GlideRestStep && std::fabs(delta.y) < GlideRestStep) delta = {};
    }
    cam->node()->SetPosition(ClampToBorders(targetPosition));
}

void CameraController::Center(Node* target, float duration) {
    if (target == nullptr) return;
    Center(target->Position().xy(), duration);
}

void CameraController::Center(Vec2 worldPoint, float duration) {
    cv::Camera* cam = camera.Get();
    if (cam == nullptr) return;
    Node* camNode = cam->node();
    const float viewHeight = UnitsPerPixel() * Screen::height;
    targetPosition = ClampToBorders({worldPoint.x, worldPoint.y - viewHeight * CenterLift, camNode->Position().z});
    // A glide left over from a drag would carry the view off the target.
    delta = {};
    moveTween.Kill();
    if (duration <= 0.0f) {
        camNode->SetPosition(targetPosition);
        return;
    }
    moveTween = DOMove(camNode, targetPosition, duration);
}

void CameraController::ZoomIn(float sizeOffset, float /*duration*/) {
    cv::Camera* cam = camera.Get();
    if (cam == nullptr) return;
    // A zoom-in already under way returns to its own resting size, not to where it got to.
    const float restSize = zoomTween.IsActive() ? zoomRestSize : cam->OrthographicSize();
    zoomTween.Kill();
    cam->SetOrthographicSize(restSize + sizeOffset);
    zoomRestSize = restSize;
    zoomTween = DOOrthoSize(cam, restSize, ZoomInDuration);
}

}  // namespace cv
