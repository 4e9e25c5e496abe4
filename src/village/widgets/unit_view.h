#pragma once
// A walking cat. It starts at its start waypoint and walks from waypoint to waypoint at `speed`
// units per second, pausing at each for the waypoint's delay, leaving at a final one and
// staying put when no next waypoint is shown. While it walks its animator's "walking" flag is
// set; its depth follows its height, and its picture faces the way it walks.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Animator;
class SpriteRenderer;
class WaypointView;

class UnitView : public Component {
  public:
    static constexpr const char* WalkingFlag = "walking";
    static constexpr float ArriveDistanceSquared = 0.01f;

    void SetStartWaypoint(WaypointView* waypoint);
    WaypointView* StartWaypoint() const { return startWaypoint.Get(); }
    WaypointView* CurrentWaypoint() const { return currentWaypoint.Get(); }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    int WalkDirection() const { return walkDirection; }
    float DelayToNextWaypoint() const { return delayToNextWaypoint; }
    void SetAnimator(Animator* value) { animator = value; }
    // The picture turned to face the way the cat walks (optional). Its art faces left.
    void SetPicture(SpriteRenderer* value) { picture = value; }

  protected:
    void Start() override;
    void Update(float dt) override;

  private:
    float speed = 1.0f;
    Ref<WaypointView> startWaypoint;
    Animator* animator = nullptr;
    SpriteRenderer* picture = nullptr;
    Ref<WaypointView> currentWaypoint;
    float delayToNextWaypoint = 0.0f;
    int walkDirection = 0;
};

}  // namespace cv
