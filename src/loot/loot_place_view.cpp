/*
 * Ties a dig spot's reward and trigger body to the life of its node, leaving the reward's
 * calculation to LootReward.
 */
#include "loot/loot_place_view.h"

#include "economy/game_data.h"
#include "economy/player.h"
#include "loot/loot_physics.h"
#include "loot/loot_random.h"

namespace cv {

std::optional<ResourceList> LootPlaceView::GetReward(Player& player, const Balance& balance) {
    RandomSource& source = random != nullptr ? *random : EngineRandomSource::Shared();
    return LootReward::GetReward(player, balance, durationRange, source);
}

const LocationSlotInfo* LootPlaceView::GetLocationSlotInfo(const std::string& id, const LocationInfo& location) {
    return LootReward::GetLocationSlotInfo(id, location);
}

void LootPlaceView::SetTrigger(LootPhysics* owner, BodyId body) {
    // Kept as a Ref, so OnDestroy can tell whether the physics went first.
    physics = owner;
    trigger = body;
}

void LootPlaceView::OnDestroy() {
    // A looted place must not offer itself again while the hero still stands on it.
    if (LootPhysics* owner = physics.Get(); owner != nullptr && trigger != NoBody) owner->World().DestroyBody(trigger);
    // Forgetting the id keeps a second call from destroying the body again.
    trigger = NoBody;
}

}  // namespace cv
