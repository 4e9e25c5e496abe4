/*
 * Moves one unit along a chain of waypoints, a small step per Update. Start puts it on its start
 * waypoint and makes that the first target, so the first Update counts as an arrival and takes
 * that waypoint's delay and successor. Later frames count down the delay or step towards the
 * target, and the animator flag and flip follow from the direction chosen there.
 */
#include "village/widgets/unit_view.h"

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"
#include "village/widgets/waypoint_view.h"

namespace cv {

void UnitView::SetStartWaypoint(WaypointView* waypoint) {
    startWaypoint = Ref<WaypointView>(waypoint);
}

void UnitView::Start() {
    if (animator == nullptr) animator = GetComponentInChildren<Animator>(true);
    WaypointView* start = startWaypoint.Get();
    if (start == nullptr) return;
    const Vec2 p = start->WorldPoint();
    node()->SetPosition({p.x, p.y, p.y});
    currentWaypoint = Ref<WaypointView>(start);
}

void UnitView::Update(float dt) {
    WaypointView* target = currentWaypoint.Get();
    if (target == nullptr) return;

    if (delayToNextWaypoint > 0.0f) {
        delayToNextWaypoint -= dt;
        walkDirection = 0;
    } else {
        const Vec2 at = node()->Position().xy();
        const Vec2 goal = target->WorldPoint();
        const Vec2 toGoal = goal - at;
        // Both sides are squared, so 0.01 means closer than 0.1 units.
        if (toGoal.SqrMagnitude() < ArriveDistanceSquared) {
            walkDirection = 0;
            if (target->IsFinal()) {
                node()->Destroy();
                return;
            }
            // A null successor makes later Updates return at the top, so the unit stays here.
            currentWaypoint = Ref<WaypointView>(target->GetNext());
            delayToNextWaypoint = target->GetDelay();
        } else {
            walkDirection = toGoal.x >= 0.0f ? 1 : -1;
            const float step = speed * dt;
            const float distance = toGoal.Magnitude();
            // The last step lands on the goal: with 0.5 to go and a step of 0.8, adding the full
            // step would overshoot.
            const Vec2 moved = step >= distance ? goal : at + toGoal * (step / distance);
            node()->SetPosition({moved.x, moved.y, node()->Position().z});
        }
    }

    if (animator != nullptr) animator->SetBool(WalkingFlag, walkDirection != 0);
    if (picture != nullptr && walkDirection != 0) picture->SetFlipX(walkDirection > 0);
    const Vec3 p = node()->Position();
    node()->SetPosition({p.x, p.y, p.y});
}

}  // namespace cv
