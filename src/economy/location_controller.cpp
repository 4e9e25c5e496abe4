#include "economy/location_controller.h"

#include <memory>

#include "common/format.h"
#include "common/log.h"
#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "economy/logic/building_logic.h"

namespace cv {

namespace {

constexpr std::string_view timeKey = "time";
constexpr std::string_view castleId = Player::CastleId;
constexpr std::string_view thirdVillageId = "village_3";
constexpr std::string_view lootVillageId = "village_2";

}  // namespace

LocationController::LocationController(const Balance& balance, std::string id,
                                       PiggyBankCallback onPiggyBankCalculated, AwayEarningsReport* account)
    : balance(&balance), player(GameContext::CurrentPlayer()), onPiggyBankCalculated(std::move(onPiggyBankCalculated)),
      awayReport(account) {
    InitLocationSave(id);
    // Without a location there is nothing to open, bind or run; the player has already been
    // sent elsewhere and the screen reloads for that place.
    if (location) {
        if (id == thirdVillageId) {
            // The castle's record (and its slots) exists from the third village's level 1 on;
            // the controller then goes back to driving the third village.
            if (location->Level == 1) {
                InitLocationSave(std::string(castleId));
                InitLocationSave(id);
            }
            player->IsCastleOpened = true;
        }
        if (id == lootVillageId) player->IsLootOpened = true;
    }
    if (location) {
        player->Wallet.SetLocation(location);
        player->Multipliers.SetLocation(location);
        InitLogics();
    }
    ReCalculatePiggyBank();
}

void LocationController::InitLocationSave(const std::string& id) {
    location = nullptr;
    locationInfo = balance->FindLocation(id);  // the villages first, then the castle
    slotInfos.Bind(locationInfo);
    slotBindings.clear();
    if (!locationInfo) {
        Log::Error("No location info!");
        // With no villages in the data there is nowhere to send the player: stay put.
        if (player && !balance->Locations.empty() && balance->Locations.front()) {
            const std::string firstId = balance->Locations.front()->Id;
            player->GoToLocation(firstId, nullptr);
        }
        return;
    }
    if (!player) return;

    location = player->GetLocation(id);
    if (!location) {
        auto created = std::make_unique<cv::Location>();
        created->Id = id;
        created->Wallet.Add(locationInfo->Resources, timeKey);
        player->Locations.push_back(std::move(created));
        location = player->Locations.back().get();
        GameContext::FeatureUnlocked("location", id);
    }

    // Slots the data added since the last visit join at the end; saved slots the data no longer
    // has stay in the save untouched and every loop skips them.
    for (const auto& slotInfo : locationInfo->Slots) {
        if (LocationSlot* slot = location->GetSlot(slotInfo.Id)) {
            if (slot->Building) slot->Building->Init(slotInfo.BuildingInfo);
            continue;
        }
        auto slot = std::make_unique<LocationSlot>();
        slot->Id = slotInfo.Id;
        // The upgrade list is copied: the save must never write into the game data.
        slot->Building =
            std::make_unique<Building>(slotInfo.BuildingInfo, slotInfo.Rank, KeyValueList(slotInfo.Upgrades),
                                       slotInfo.Workers);
        location->Slots.push_back(std::move(slot));
    }
}

void LocationController::InitLogics() {
    if (!location) return;
    for (std::size_t i = 0; i < location->Slots.size(); ++i) {
        LocationSlot* slot = location->Slots[i].get();
        if (!slot || !slot->Building) continue;
        const LocationSlotInfo* slotInfo = SlotInfoAt(i, *slot);
        if (!slotInfo || !slotInfo->BuildingInfo || IsBlank(slotInfo->BuildingInfo->LogicId)) continue;
        const BuildingInfo& info = *slotInfo->BuildingInfo;
        // A behaviour is made and bound once per run; the saved records it refers to live as
        // long as the player, so later visits only start it again.
        // A player handed over during the run (a cloud save arriving, a fresh start) has new
        // records: the old behaviour is dropped (its destructor unsubscribes) and a new one bound.
        const Building* bound = info.Logic ? info.Logic->BoundBuilding() : nullptr;
        if (info.Logic && (bound == nullptr || bound == slot->Building.get())) {
            info.Logic->OnCreate();
            continue;
        }
        info.Logic = BuildingLogic::Create(info.LogicId);
        if (info.Logic) info.Logic->Init(*balance, *player, *location, *slot->Building, info, *slot);
    }
}

void LocationController::OnUpdate(float deltaTime) {
    if (!location) return;
    // By index: a behaviour or a change handler may append to the slot list.
    for (std::size_t i = 0; i < location->Slots.size(); ++i) {
        LocationSlot* slot = location->Slots[i].get();
        if (!slot) continue;
        const LocationSlotInfo* slotInfo = SlotInfoAt(i, *slot);
        if (!slotInfo || !slotInfo->BuildingInfo) continue;
        const BuildingInfo& info = *slotInfo->BuildingInfo;
        if (info.Logic) info.Logic->OnUpdate(deltaTime);

        Building* building = slot->Building.get();
        if (!building || building->buildTimerTarget <= 0.0f) continue;
        // Summed in double with the rounding carried to the next frame: a float timer days into
        // a long construction would otherwise drop whole frames and stand still on screen.
        const double exact = static_cast<double>(building->BuildTimerValue) + building->buildTimerCarry + deltaTime;
        building->BuildTimerValue = static_cast<float>(exact);
        building->buildTimerCarry = exact - static_cast<double>(building->BuildTimerValue);
        if (building->BuildTimerValue >= building->buildTimerTarget) FinishConstruction(*building, info);
    }
}

void LocationController::FinishConstruction(Building& building, const BuildingInfo& buildingInfo) {
    // The value first, so that the change notice already sees a builder set free.
    building.BuildTimerValue = 0.0f;
    building.buildTimerCarry = 0.0;
    building.SetBuildTimerTarget(0.0f);
    const BuildingRankInfo* next = BuildingHelper::GetRank(building, buildingInfo, 1);
    if (!next) return;
    building.SetRank(next->Rank);
    SendBuildingAnalytics(*next);
    // Upgrade levels that cost nothing come with the new rank, one level per upgrade.
    for (const auto& upgrade : buildingInfo.Upgrades) {
        const BuildingUpgradeInfoLevel* level = BuildingHelper::GetUpgradeLevel(building, buildingInfo, upgrade.Id, 1);
        if (!level || !level->Price.IsZero()) continue;
        if (BuildingHelper::IsUpgradeLimitedByDepend(*player, building, buildingInfo, upgrade.Id)) continue;
        BuildingHelper::Upgrade(*player, building, buildingInfo, upgrade);
    }
}

void LocationController::SendBuildingAnalytics(const BuildingRankInfo& rank) {
    GameContext::AnalyticsCounter("m_ranks_upgraded", 1);
    if (rank.Rank != 1) return;
    int built = 0;
    for (const auto& each : player->Locations) {
        if (!each) continue;
        for (const auto& slot : each->Slots) {
            if (slot && slot->Building && slot->Building->Rank() > 0) ++built;
        }
    }
    GameContext::AnalyticsProperty("m_buildings", built);
}

void LocationController::OnUpdate25() {
    if (!location) return;
    for (std::size_t i = 0; i < location->Slots.size(); ++i) {
        const LocationSlot* slot = location->Slots[i].get();
        if (!slot) continue;
        const LocationSlotInfo* slotInfo = SlotInfoAt(i, *slot);
        if (slotInfo && slotInfo->BuildingInfo && slotInfo->BuildingInfo->Logic) {
            slotInfo->BuildingInfo->Logic->OnUpdate25();
        }
    }
}

void LocationController::OnDestroy() {
    if (!location) return;
    location->LastSaveTime = GameContext::GetTimestamp();
    Log::Info(Format("Location {0} -> {1}", location->Id, location->LastSaveTime));
    for (std::size_t i = 0; i < location->Slots.size(); ++i) {
        const LocationSlot* slot = location->Slots[i].get();
        if (!slot) continue;
        const LocationSlotInfo* slotInfo = SlotInfoAt(i, *slot);
        if (slotInfo && slotInfo->BuildingInfo && slotInfo->BuildingInfo->Logic) {
            slotInfo->BuildingInfo->Logic->OnDestroy();
        }
    }
}

void LocationController::ReCalculatePiggyBank() {
    if (isPiggybankCalculating) return;
    const auto report = [this](const ResourceList& resources, std::int64_t delta) {
        OnPiggyBankCalculated(resources, delta);
    };
    if (player) {
        // A location never reached (unknown id) counts as never left: nothing to offer.
        piggyBankController.Calculate(*balance, *player, location, locationInfo, location ? location->LastSaveTime : 0,
                                      report, awayReport);
    } else {
        report(ResourceList(), 0);
    }
    // Set after the report, which clears it: from here on the visit's calculation is done.
    isPiggybankCalculating = true;
}

void LocationController::OnPiggyBankCalculated(const ResourceList& resources, std::int64_t delta) {
    isPiggybankCalculating = false;
    if (onPiggyBankCalculated) onPiggyBankCalculated(resources, delta);
}

const LocationSlotInfo* LocationController::GetLocationSlotInfo(std::string_view id) const {
    return slotInfos.Find(id);
}

const LocationSlotInfo* LocationController::SlotInfoAt(std::size_t index, const LocationSlot& slot) {
    // Slots appended since (a behaviour or a change handler may add some) get their place here.
    if (index >= slotBindings.size()) slotBindings.resize(index + 1);
    SlotBinding& binding = slotBindings[index];
    const std::uint64_t generation = slotInfos.Generation();
    if (binding.slot != &slot || binding.generation != generation || binding.id != slot.Id) {
        binding.slot = &slot;
        binding.id = slot.Id;
        binding.info = slotInfos.Find(slot.Id);
        binding.generation = generation;
    }
    return binding.info;
}

std::pair<LocationSlot*, const LocationSlotInfo*> LocationController::GetLocationSlot(std::string_view id) const {
    return {location ? location->GetSlot(id) : nullptr, GetLocationSlotInfo(id)};
}

}  // namespace cv
