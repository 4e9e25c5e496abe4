#pragma once
// A building's piece of simulation. One object per building record, made on first need by the
// location simulation and kept on the building's game-data record for the rest of the run;
// OnCreate/OnDestroy bracket every visit of its village. Owns nothing: every field refers to
// the player's saved records or the game data.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/player.h"

namespace cv {

class BuildingLogic {
public:
    virtual ~BuildingLogic() = default;

    // A new behaviour by its exact name ("ResourceBuildingLogic", "HouseBuildingLogic",
    // "ConverterBuildingLogic", "MultiplierBuildingLogic", "CastleThroneLogic",
    // "ExcavationBuildingLogic"); any other text gives the empty behaviour.
    static std::shared_ptr<BuildingLogic> Create(std::string_view id);

    // Stores the six references, then OnCreate().
    void Init(const Balance& balance, Player& player, Location& location, Building& building,
              const BuildingInfo& buildingInfo, LocationSlot& slot);

    virtual void OnCreate() = 0;
    virtual void OnUpdate(float deltaTime) = 0;
    virtual void OnUpdate25() = 0;
    virtual void OnDestroy() = 0;
    virtual std::string GetId() const = 0;
    // What the building would have yielded (positive) and used up (negative) over an absence,
    // given what its village holds (`has`, may be none). None when it takes no part.
    virtual std::optional<ResourceList> GetResourcesDelta(const ResourceList* has, std::int64_t earnSeconds,
                                                          std::int64_t spendSeconds) = 0;

    const Building* BoundBuilding() const { return building; }
    const LocationSlot* BoundSlot() const { return slot; }

protected:
    // Operations called before Init do nothing.
    bool IsBound() const { return balance && player && location && building && buildingInfo && slot; }

    const Balance* balance = nullptr;
    Player* player = nullptr;
    Location* location = nullptr;
    Building* building = nullptr;
    const BuildingInfo* buildingInfo = nullptr;
    LocationSlot* slot = nullptr;
};

}  // namespace cv
