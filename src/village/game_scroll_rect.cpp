/*
 * Adds zooming to ScrollRect by scaling its content. The first finger to begin a drag is passed to
 * the base class for scrolling, while another finger's moves, a wheel step or a separate pinch
 * become a new scale. Those inputs limit the scale with ClampZoom and hand it to Zoom, which
 * converts between scroll position and content point to hold the middle of the view. The two
 * pointer ids, -1 when free, decide which role a finger plays.
 */
#include "village/game_scroll_rect.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/scene/screen.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

// Bounds of one zoom-finger move's push, so a jump of the finger cannot fling the zoom.
constexpr float MaxZoomStep = 5.0f;
constexpr float ZoomStepShare = 0.25f;

}  // namespace

GameScrollRectParams* GameScrollRect::Params() const {
    if (GameScrollRectParams* wired = gameScrollRectParams.Get()) return wired;
    return GetComponent<GameScrollRectParams>();
}

Vec2 GameScrollRect::ZoomLimits() const {
    const GameScrollRectParams* params = Params();
    return params != nullptr ? params->ZoomLimits() : GameScrollRectParams::DefaultZoomLimits;
}

float GameScrollRect::ZoomSpeed() const {
    const GameScrollRectParams* params = Params();
    return params != nullptr ? params->ZoomSpeed() : GameScrollRectParams::DefaultZoomSpeed;
}

float GameScrollRect::ClampZoom(float value) const {
    const Vec2 limits = ZoomLimits();
    // std::clamp needs its lower bound not above its upper one, so reversed limits collapse to
    // limits.x.
    return std::clamp(value, limits.x, std::max(limits.x, limits.y));
}

float GameScrollRect::Scale() const {
    const RectTransform* content = Content();
    // Zoom sets the three axes alike, so x stands for the whole scale.
    return content != nullptr ? content->node()->LocalScale().x : 1.0f;
}

Vec2 GameScrollRect::GetPosForScrollOffset(Vec2 offset) const {
    const RectTransform* content = Content();
    if (content == nullptr) return {};
    const float s = Scale();
    if (!(s > 0.0f)) return {};
    const Vec2 size = content->Size();
    const Rect view = ViewBounds();
    const float rx = std::max(0.0f, s * size.x - view.w);
    const float ry = std::max(0.0f, s * size.y - view.h);
    // Content 1000 wide at scale 2 in a view 800 wide can scroll 1200; offset 0.25 gives (300 +
    // 400) / 2 = 350.
    return {(offset.x * rx + view.w * 0.5f) / s, (offset.y * ry + view.h * 0.5f) / s};
}

Vec2 GameScrollRect::GetScrollOffsetFor(Vec2 pos, float scale) const {
    const RectTransform* content = Content();
    if (content == nullptr) return {};
    const Vec2 size = content->Size();
    const Rect view = ViewBounds();
    const float rx = std::max(0.0f, size.x * scale - view.w);
    const float ry = std::max(0.0f, size.y * scale - view.h);
    // Where the content does not fill the view it cannot scroll: the position there is 0.
    const float x = rx > 0.0f ? Clamp01((pos.x * scale - view.w * 0.5f) / rx) : 0.0f;
    const float y = ry > 0.0f ? Clamp01((pos.y * scale - view.h * 0.5f) / ry) : 0.0f;
    return {x, y};
}

void GameScrollRect::Zoom(float value) {
    RectTransform* content = Content();
    if (content == nullptr || !(value > 0.0f)) return;
    // Must be read before the scale changes, because the conversion uses the present scale.
    const Vec2 centre = GetPosForScrollOffset(NormalizedPosition());
    content->node()->SetLocalScale({value, value, value});
    SetNormalizedPosition(GetScrollOffsetFor(centre, value));
    if (IsDragging()) regrab = true;
}

void GameScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // A second finger must not restart the base class's drag; it gets its zoom role in OnDrag.
    if (dragPointerId != -1) return;
    dragPointerId = eventData.PointerId;
    dragPosition = eventData.Position;
    regrab = false;
    ScrollRect::OnBeginDrag(eventData);
}

void GameScrollRect::OnDrag(PointerEventData& eventData) {
    if (eventData.PointerId == dragPointerId) {
        const Vec2 previous = dragPosition;
        // Kept up to date even while the content is held still for a zoom, since the zoom finger
        // is measured against it and a regrab starts from it.
        dragPosition = eventData.Position;
        if (zoomPointerId != -1) return;
        if (regrab) {
            regrab = false;
            PointerEventData restart = eventData;
            // Restarting from the position before this move leaves the move itself to the OnDrag
            // call below.
            restart.PressPosition = previous;
            ScrollRect::OnEndDrag(restart);
            ScrollRect::OnBeginDrag(restart);
        }
        ScrollRect::OnDrag(eventData);
        return;
    }
    if (zoomPointerId == -1) zoomPointerId = eventData.PointerId;
    if (eventData.PointerId != zoomPointerId) return;
    // With the dragging finger lifted there is nothing to pinch against.
    if (dragPointerId == -1) return;
    const Vec2 p = eventData.Position;
    const Vec2 d = eventData.Delta;
    // The dot product is positive when the zoom finger moves away from the dragging one. 200
    // pixels apart, a 10 pixel move straight outward on a screen 1000 high gives z = 2; with a
    // frame time of 0.02 and speed 8 the scale grows by 0.25 * 2 * 0.02 * 8 = 0.08.
    const float z = std::clamp(((p.x - dragPosition.x) * d.x + (p.y - dragPosition.y) * d.y) / Screen::height,
                               -MaxZoomStep, MaxZoomStep);
    Zoom(ClampZoom(Scale() + ZoomStepShare * z * Time::deltaTime * ZoomSpeed()));
}

void GameScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.PointerId == dragPointerId) {
        dragPointerId = -1;
        // Movement measured since the last zoom is the zoom's, not a fling.
        if (regrab) StopMovement();
        regrab = false;
    }
    if (eventData.PointerId == zoomPointerId) zoomPointerId = -1;
    ScrollRect::OnEndDrag(eventData);
}

// Deliberately empty, so the base class does not scroll on the wheel; wheel zoom arrives through
// OnPinch.
void GameScrollRect::OnScroll(PointerEventData&) {}

void GameScrollRect::OnPinch(PinchEventData& eventData) {
    if (!IsActiveAndEnabled() || !(eventData.ScaleDelta > 0.0f)) return;
    if (!eventData.FromWheel) {
        // Fingers on the map come through the drags, which zoom on their own.
        const InputSystem& input = InputSystem::Main();
        for (const int id : {eventData.PointerA, eventData.PointerB}) {
            // The id >= 0 test keeps a negative pinch id from matching the -1 of a free role.
            if (id >= 0 && (id == dragPointerId || id == zoomPointerId)) return;
            const PointerEventData* data = input.GetPointerData(id);
            if (data != nullptr && data->PointerDrag != nullptr) return;
        }
    }
    // The step multiplies the scale: with the default limits, 1.5 and a step of 1.2 give 1.8,
    // while 1.9 would give 2.28 and stops at 2.
    Zoom(ClampZoom(Scale() * eventData.ScaleDelta));
}

}  // namespace cv
