/*
 * Answers pointer events on the ground: a click and the start of a drag both run the stored
 * callback when one is set, while drag moves, drag ends and pinches go on to the current camera
 * controller and are dropped when there is none.
 */
#include "village/ground_view_controller.h"

#include "engine/draw/sprite_renderer.h"
#include "village/camera_controller.h"

namespace cv {

SpriteRenderer* GroundViewController::Picture() const { return GetComponent<SpriteRenderer>(); }

void GroundViewController::OnPointerClick(PointerEventData&) {
    if (onClick) onClick();
}

void GroundViewController::OnBeginDrag(PointerEventData&) {
    if (onClick) onClick();
}

void GroundViewController::OnDrag(PointerEventData& eventData) {
    if (CameraController* camera = CameraController::Instance()) camera->OnDrag(eventData);
}

void GroundViewController::OnEndDrag(PointerEventData& eventData) {
    if (CameraController* camera = CameraController::Instance()) camera->OnEndDrag(eventData);
}

void GroundViewController::OnPinch(PinchEventData& eventData) {
    if (CameraController* camera = CameraController::Instance()) camera->OnPinch(eventData);
}

}  // namespace cv
