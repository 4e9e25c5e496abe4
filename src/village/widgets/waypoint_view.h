#pragma once
// A point cats walk between. Cats pause `delay` seconds here, then go on to one of the `next`
// waypoints that exist and are shown (chosen at random); at a final waypoint they leave. A
// waypoint with cat templates spawns cats: the first at once, then one every spawnDelay
// (a random time between its least and greatest value), under the cats' holder.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class UnitView;

class WaypointView : public Component {
  public:
    // The candidates that follow this one.
    void AddNext(WaypointView* waypoint) { next.emplace_back(waypoint); }
    void ClearNext() { next.clear(); }
    std::size_t NextCount() const { return next.size(); }

    // A uniformly random choice among the next waypoints that exist and are shown; null when
    // there is none.
    WaypointView* GetNext() const;
    float GetDelay() const { return delay; }
    void SetDelay(float seconds) { delay = seconds; }
    bool IsFinal() const { return isFinal; }
    void SetFinal(bool value) { isFinal = value; }

    // Cat templates (names registered with Templates); each spawn copies one of them.
    void AddSpawnUnit(std::string templateName) { spawnUnits.push_back(std::move(templateName)); }
    const std::vector<std::string>& SpawnUnits() const { return spawnUnits; }
    // Least and greatest seconds between spawns.
    Vec2 SpawnDelay() const { return spawnDelay; }
    void SetSpawnDelay(Vec2 value) { spawnDelay = value; }
    float TimeToSpawn() const { return timeToSpawn; }

    // Where cats stand at this waypoint (world).
    Vec2 WorldPoint() const;

  protected:
    void Update(float dt) override;

  private:
    UnitView* Spawn();

    std::vector<Ref<WaypointView>> next;
    float delay = 1.0f;
    std::vector<std::string> spawnUnits;
    Vec2 spawnDelay{5.0f, 15.0f};
    bool isFinal = false;
    float timeToSpawn = 0.0f;
};

}  // namespace cv
