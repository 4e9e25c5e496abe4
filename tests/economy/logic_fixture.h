#pragma once
// Building records with behaviours, bound to slots of a village the way entering it does.
#include <memory>
#include <string>

#include "building_fixture.h"
#include "economy/logic/building_logic.h"

namespace cv::testing {

template <typename T>
struct BoundLogic {
    std::shared_ptr<T> logic;
    Building* building = nullptr;
    LocationSlot* slot = nullptr;
};

class LogicTest : public BuildingTest {
protected:
    Balance balance;

    // A building record kept in the game data. Texts in `variables` are lower-cased by the
    // parser; use SetText for a text whose case matters.
    BuildingInfo& AddInfo(const std::string& name, const std::string& logicId, const char* variables,
                          int workerRequired = 0) {
        auto info = std::make_unique<BuildingInfo>();
        info->name = name;
        info->LogicId = logicId;
        info->Variables = KeyValueList::Parse(variables);
        info->WorkerRequired = workerRequired;
        info->Ranks = {Rank(1, "")};
        balance.Buildings.push_back(std::move(info));
        return *balance.Buildings.back();
    }

    static void SetText(BuildingInfo& info, const std::string& name, const std::string& text) {
        KeyValueItem item(name, 0.0f);
        item.StringValue = text;
        info.Variables.items.push_back(std::move(item));
    }

    LocationInfo& AddLocationInfo(const std::string& id, int goldPerDay) {
        auto info = std::make_unique<LocationInfo>();
        info->Id = id;
        info->GoldPerDay = goldPerDay;
        balance.Locations.push_back(std::move(info));
        return *balance.Locations.back();
    }

    // A new slot of the village holding the building, with the behaviour its record names
    // created and bound (which runs OnCreate).
    template <typename T = BuildingLogic>
    BoundLogic<T> Bind(const BuildingInfo& info, int rank, int workers = 0, std::string slotId = "") {
        if (slotId.empty()) slotId = info.Id() + "_slot" + std::to_string(village->Slots.size());
        Building& building = AddSlot(*village, slotId, &info, rank);
        building.SetWorkers(workers);
        LocationSlot& slot = *village->Slots.back();
        std::shared_ptr<BuildingLogic> logic = BuildingLogic::Create(info.LogicId);
        logic->Init(balance, player, *village, building, info, slot);
        auto typed = std::dynamic_pointer_cast<T>(logic);
        EXPECT_NE(typed, nullptr) << info.LogicId;
        return {typed, &building, &slot};
    }

    // A multiplier for one exact path, in the village's registry or the player-wide one.
    void Grant(const std::string& target, float value, bool forLocation) {
        Multipliers::Multiplier multiplier;
        multiplier.Target = target;
        multiplier.Source = "test";
        multiplier.Value = value;
        player.Multipliers.SetMultiplier(std::move(multiplier), forLocation);
    }

    // Frames of the given length until the count is reached.
    static void RunFrames(BuildingLogic& logic, int count, float deltaTime) {
        for (int i = 0; i < count; ++i) logic.OnUpdate(deltaTime);
    }
};

}  // namespace cv::testing
