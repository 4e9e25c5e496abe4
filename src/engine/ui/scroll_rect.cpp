/*
 * Moves a content rectangle inside a viewport by drag, wheel, inertia or a normalized position.
 * Pointer handlers write the content's anchored position directly, while Step, run from
 * LateUpdate, glides it on after a release, pulls it back into bounds and measures the drag speed.
 * CalculateOffset is the shared bounds test: it tells how far the content must still move after a
 * proposed shift. Changes go through SetContentAnchoredPosition, except those by normalized
 * position, which may also move a locked axis.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

// A critically damped spring towards `target` (the standard smooth-damp formula).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite for a smooth time of zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x). A smooth time of 0.1 and a step of 0.05 give x = 1 and e =
    // 1 / 2.715 = 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTarget = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Stops at the target instead of passing it: from 0 towards 10, an output of 12 becomes 10 and
    // the velocity becomes 0.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = dt > 0.0f ? (output - originalTarget) / dt : 0.0f;
    }
    return output;
}

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

RectTransform* ScrollRect::Viewport() const { return viewport != nullptr ? viewport : node()->GetRectTransform(); }

Rect ScrollRect::ViewBounds() const {
    const RectTransform* vp = Viewport();
    return vp != nullptr ? vp->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* vp = Viewport();
    if (content == nullptr || vp == nullptr) return {};
    const Rect r = content->GetRect();
    // Goes from content space to world and on into the viewport's space, so the bounds can be
    // compared with ViewBounds even if the content is scaled or nested deeper.
    const Affine2 toView = vp->node()->WorldToLocal() * content->node()->LocalToWorld();
    const Vec2 corners[4] = {toView.Apply(Vec2{r.x, r.y}), toView.Apply(Vec2{r.x, r.y + r.h}),
                             toView.Apply(Vec2{r.x + r.w, r.y + r.h}), toView.Apply(Vec2{r.x + r.w, r.y})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    Rect bounds{minX, minY, maxX - minX, maxY - minY};
    // A content smaller than the view counts as view-sized around its pivot, so it rests
    // where its pivot puts it instead of being pulled to an edge.
    const Rect view = ViewBounds();
    const Vec2 pivot = content->Pivot();
    // A content 200 wide in a view of 300 with pivot 0.5 is widened by 50 on both sides. With a
    // vertical pivot of 1 the extra height all goes below, so the content rests at the top.
    if (bounds.w < view.w) {
        const float excess = view.w - bounds.w;
        bounds.x -= excess * pivot.x;
        bounds.w = view.w;
    }
    if (bounds.h < view.h) {
        const float excess = view.h - bounds.h;
        bounds.y -= excess * pivot.y;
        bounds.h = view.h;
    }
    return bounds;
}

// Converts a movement, not a point, so translation plays no part. It comes back unchanged if the
// content sits directly under the viewport, where both spaces are the same.
Vec2 ScrollRect::ViewToContentParent(Vec2 v) const {
    const RectTransform* vp = Viewport();
    if (content == nullptr || vp == nullptr) return v;
    const Node* parent = content->node()->Parent();
    if (parent == nullptr || parent == vp->node()) return v;
    const Vec2 world = vp->node()->LocalToWorld().ApplyVector(v);
    return parent->WorldToLocal().ApplyVector(world);
}

// Returns the correction to add after moving by `delta`, or zero if the view stays covered. With
// the view at 0 to 300 and the content at 0 to 500, a delta of 40 opens a gap on the left and
// gives -40. The small tolerance keeps rounding errors from counting as a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || content == nullptr) return offset;
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    if (horizontal) {
        const float min = c.x + delta.x;
        const float max = c.x + c.w + delta.x;
        const float minOffset = view.x - min;
        const float maxOffset = view.x + view.w - max;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        const float min = c.y + delta.y;
        const float max = c.y + c.h + delta.y;
        const float minOffset = view.y - min;
        const float maxOffset = view.y + view.h - max;
        // The upper edge is tested first, so a gap there wins over one at the bottom; horizontally
        // the left edge comes first.
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Turns an overshoot into the smaller distance the content really gives way, with the same sign.
// An overshoot of 100 in a view of 300 gives about 46, and the result stays below the view size
// however far the pull goes.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    if (content == nullptr) return;
    const Vec2 current = content->AnchoredPosition();
    // A locked axis keeps its present value, so callers need not filter their movement.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    const Vec2 normalized = NormalizedPosition();
    if (!(normalized == lastNotified)) {
        // Stored before the callback, so a handler that moves the content again is not told the
        // same value twice.
        lastNotified = normalized;
        OnValueChanged(normalized);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Pressing stops a glide, but a second pointer does not disturb a drag in progress.
    if (!dragging) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // The first pointer keeps the drag; OnDrag and OnEndDrag ignore the others by their id.
    if (!IsActiveAndEnabled() || content == nullptr || dragging) return;
    const RectTransform* vp = Viewport();
    Vec2 local;
    // From the press point, so the content stays under the finger that grabbed it.
    if (vp == nullptr || !vp->ScreenPointToLocalPoint(eventData.PressPosition, local)) return;
    pointerStartLocalCursor = local;
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
    dragPointerId = eventData.PointerId;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || eventData.PointerId != dragPointerId || !IsActiveAndEnabled() || content == nullptr) return;
    const RectTransform* vp = Viewport();
    Vec2 local;
    if (vp == nullptr || !vp->ScreenPointToLocalPoint(eventData.Position, local)) return;
    // Measured from the start of the drag, not from the last event, so clamping on the way does
    // not build up a lag between finger and content.
    const Vec2 pointerDelta = ViewToContentParent(local - pointerStartLocalCursor);
    Vec2 position = contentStartPosition + pointerDelta;
    // Offsets are measured in the view; the content moves in its parent's space.
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        // The offset has just put the content on its edge; subtracting the damped part lets it out
        // again. For an offset of -100 in a view of 300 it ends about 46 past the edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.w);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.h);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.PointerId != dragPointerId) return;
    // The velocity is kept, and Step uses it for the glide from now on.
    dragging = false;
    dragPointerId = -1;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || content == nullptr) return;
    Vec2 delta = eventData.ScrollDelta;
    // A wheel step up shows what lies above: the content moves down.
    delta.y = -delta.y;
    // With one scroll axis, the larger of the two wheel movements drives it, so a vertical wheel
    // also scrolls a horizontal list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->AnchoredPosition() + ViewToContentParent(delta * scrollSensitivity);
    // Elastic content may be pushed past its edge here; Step brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    // Tells the next Step to spring back with three times the smooth time; that Step clears the
    // flag.
    scrolling = true;
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate(float dt) { Step(dt); }

// Runs one frame in order: spring or glide while not dragged, then velocity measurement while
// dragged, then recording the position for the next frame. A dt of zero is refused, as the
// velocity is a division by it.
void ScrollRect::Step(float dt) {
    if (content == nullptr || dt <= 0.0f) return;
    const Vec2 offset = CalculateOffset({});
    if (!dragging && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Decided per axis, so one axis can spring back while the other still glides.
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float speed = Axis(velocity, axis);
                const float smooth = scrolling ? elasticity * 3.0f : elasticity;
                const float current = Axis(position, axis);
                const float target = current + Axis(ViewToContentParent(offset), axis);
                SetAxis(position, axis, SmoothDamp(current, target, speed, smooth, dt));
                // Below one unit per second the speed becomes zero, so the motion ends instead of
                // creeping on.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                SetAxis(velocity, axis, speed);
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate. With a
                // rate of 0.25, half a second leaves half the speed, in one step or in many.
                float v = Axis(velocity, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                SetAxis(velocity, axis, v);
                SetAxis(position, axis, Axis(position, axis) + v * dt);
            } else {
                SetAxis(velocity, axis, 0.0f);
            }
        }
        if (movementType == MovementType::Clamped) {
            position += ViewToContentParent(CalculateOffset(position - content->AnchoredPosition()));
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia) {
        const Vec2 current = content->AnchoredPosition();
        if (hasPrevPosition) {
            const Vec2 newVelocity = (current - prevPosition) / dt;
            // Smooths jitter between frames: at dt = 0.02 the new speed counts for a fifth, from
            // 0.1 upwards fully. A finger held still lets the velocity fade, so its release does
            // not fling the content.
            velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.0f, dt * 10.0f));
        }
    }
    // Recorded while not dragging too, so a new drag does not measure its speed from an old
    // position.
    prevPosition = content->AnchoredPosition();
    hasPrevPosition = true;
    scrolling = false;
}

// The share of the hidden length that lies before the view's lower or left edge: 0 shows the left
// or bottom end, 1 the right or top. With content 500 long starting at -50 and a view of 300 at 0,
// it is 50 / 200 = 0.25.
float ScrollRect::NormalizedOnAxis(int axis) const {
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    const float viewSize = axis == 0 ? view.w : view.h;
    const float contentSize = axis == 0 ? c.w : c.h;
    const float hidden = contentSize - viewSize;
    // Content that fits was widened to the view by ContentBounds, so nothing is hidden, and the
    // division is avoided.
    if (hidden <= 0.001f) return 0.0f;
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? c.x : c.y;
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    if (content == nullptr) return;
    const Rect view = ViewBounds();
    const Rect c = ContentBounds();
    const float viewSize = axis == 0 ? view.w : view.h;
    const float contentSize = axis == 0 ? c.w : c.h;
    const float hidden = contentSize - viewSize;
    if (hidden <= 0.001f) return;
    const float viewMin = axis == 0 ? view.x : view.y;
    const float contentMin = axis == 0 ? c.x : c.y;
    // The inverse of NormalizedOnAxis: 0.25 with 200 hidden and the view at 0 puts the content's
    // start at -50. Values outside 0 to 1 are not clamped here.
    const float wantedMin = viewMin - value * hidden;
    Vec2 shift;
    SetAxis(shift, axis, wantedMin - contentMin);
    shift = ViewToContentParent(shift);
    Vec2 position = content->AnchoredPosition() + shift;
    // Written directly so that setting one axis works even where scrolling on it is off.
    if (std::fabs(Axis(shift, axis)) > 1e-4f) {
        content->SetAnchoredPosition(position);
        // Otherwise a running glide would carry the content away from the requested place.
        SetAxis(velocity, axis, 0.0f);
        const Vec2 normalized = NormalizedPosition();
        lastNotified = normalized;
        OnValueChanged(normalized);
    }
}

Vec2 ScrollRect::NormalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
// The axes are set one after the other, so listeners can be called twice, the first time with the
// old y.
void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}
float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

}  // namespace cv
