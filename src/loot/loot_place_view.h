#pragma once
// One loot place of the expedition map: a dig spot with a trigger area. Walking into it offers
// the loot window; looted, it is gone until the next visit.
#include <optional>
#include <string>

#include "economy/key_value_list.h"
#include "economy/loot_reward.h"
#include "engine/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Balance;
struct LocationInfo;
struct LocationSlotInfo;
class LootPhysics;
class Player;
class RandomSource;

class LootPlaceView : public Component {
  public:
    DurationRange durationRange;  // seconds of production a loot is worth (45 to 120)

    // What looting this place gives now, or none (no current village or no data for it).
    std::optional<ResourceList> GetReward(Player& player, const Balance& balance);
    static const LocationSlotInfo* GetLocationSlotInfo(const std::string& id, const LocationInfo& location);

    // Draws for the reward; the engine's generator unless a test gives its own.
    void SetRandom(RandomSource* source) { random = source; }

    // The trigger area in the expedition's physics world (set by the map builder).
    void SetTrigger(LootPhysics* physics, BodyId body);
    BodyId Trigger() const { return trigger; }
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }

  protected:
    void OnDestroy() override;

  private:
    RandomSource* random = nullptr;
    Ref<LootPhysics> physics;
    BodyId trigger = NoBody;
    float radius = 0.6f;
};

}  // namespace cv
