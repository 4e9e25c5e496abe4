/*
 * Picks where a unit goes next and, on waypoints with spawn templates, creates new units on a
 * timer. Update counts the timer down and calls Spawn, which copies a random template under the
 * shared holder and gives the new unit this waypoint as its start.
 */
#include "village/widgets/waypoint_view.h"

#include "common/log.h"
#include "engine/assets/templates.h"
#include "engine/device/random.h"
#include "engine/scene/node.h"
#include "village/widgets/unit_view.h"
#include "village/widgets/units_parent_singleton.h"

namespace cv {

WaypointView* WaypointView::GetNext() const {
    std::vector<WaypointView*> shown;
    for (const Ref<WaypointView>& candidate : next) {
        WaypointView* w = candidate.Get();
        if (w != nullptr && !w->IsDestroyed() && w->IsActiveAndEnabled()) shown.push_back(w);
    }
    if (shown.empty()) return nullptr;
    // The upper bound is exclusive: three candidates give an index of 0, 1 or 2.
    return shown[static_cast<std::size_t>(Random::Range(0, static_cast<int>(shown.size())))];
}

Vec2 WaypointView::WorldPoint() const {
    return node()->Position().xy();
}

void WaypointView::Update(float dt) {
    if (spawnUnits.empty()) return;
    timeToSpawn -= dt;
    // With no holder the timer stays at or below zero, so the spawn happens on the first Update
    // that finds one.
    if (timeToSpawn > 0.0f || UnitsParentSingleton::Instance() == nullptr) return;
    timeToSpawn = Random::Range(spawnDelay.x, spawnDelay.y);
    Spawn();
}

// Needs a holder and a non-empty spawnUnits; Update checks both before calling.
UnitView* WaypointView::Spawn() {
    UnitsParentSingleton* holder = UnitsParentSingleton::Instance();
    const std::string& chosen =
        spawnUnits[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spawnUnits.size())))];
    Node* made = Templates::Instantiate(chosen, holder->node());
    UnitView* unit = made != nullptr ? made->GetComponentInChildren<UnitView>(true) : nullptr;
    if (unit == nullptr) {
        if (made != nullptr) made->Destroy();
        Log::Warning("WaypointView: the cat template \"" + chosen + "\" has no UnitView.");
        return nullptr;
    }
    unit->SetStartWaypoint(this);
    return unit;
}

}  // namespace cv
