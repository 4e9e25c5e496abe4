/*
 * Makes a building's behaviour from its name, then binds it to the saved records and game data it
 * works on.
 */
#include "economy/logic/building_logic.h"

#include "economy/logic/castle_throne_logic.h"
#include "economy/logic/converter_building_logic.h"
#include "economy/logic/empty_building_logic.h"
#include "economy/logic/excavation_building_logic.h"
#include "economy/logic/house_building_logic.h"
#include "economy/logic/multiplier_building_logic.h"
#include "economy/logic/resource_building_logic.h"

namespace cv {

std::shared_ptr<BuildingLogic> BuildingLogic::Create(std::string_view id) {
    // Exact names only: a misspelt behaviour in the data makes a building that does nothing.
    if (id == "ResourceBuildingLogic") return std::make_shared<ResourceBuildingLogic>();
    if (id == "HouseBuildingLogic") return std::make_shared<HouseBuildingLogic>();
    if (id == "ConverterBuildingLogic") return std::make_shared<ConverterBuildingLogic>();
    if (id == "MultiplierBuildingLogic") return std::make_shared<MultiplierBuildingLogic>();
    if (id == "CastleThroneLogic") return std::make_shared<CastleThroneLogic>();
    if (id == "ExcavationBuildingLogic") return std::make_shared<ExcavationBuildingLogic>();
    // An object rather than null, so an unknown name can be bound and run like the others.
    return std::make_shared<EmptyBuildingLogic>();
}

void BuildingLogic::Init(const Balance& balance, Player& player, Location& location, Building& building,
                         const BuildingInfo& buildingInfo, LocationSlot& slot) {
    // Only addresses are kept, so all six objects must outlive their use here; later visits call
    // OnCreate() again on the same pointers.
    this->balance = &balance;
    this->player = &player;
    this->location = &location;
    this->building = &building;
    this->buildingInfo = &buildingInfo;
    this->slot = &slot;
    // Must come last: the converter's OnCreate(), for one, returns at once while a field is null
    // and would never read its resource ids.
    OnCreate();
}

}  // namespace cv
