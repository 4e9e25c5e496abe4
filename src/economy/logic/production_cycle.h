#pragma once
// The production cycle shared by the resource building and the converter: its length, the
// bonus of extra workers and the output of one cycle.
#include <optional>
#include <string>
#include <string_view>

#include "economy/game_data.h"
#include "economy/player.h"

namespace cv {

class ProductionCycle {
public:
    // The factor of the player's multipliers for the building id followed by the suffix
    // ("/production", "/duration", "/spend").
    static float Multiplier(const Player& player, const Building& building, std::string_view suffix);

    static bool HasRequiredWorkers(const Building& building, const BuildingInfo& buildingInfo);
    // 1 + 0.05 for every worker beyond (or -0.05 for every one short of) the required number.
    static float WorkerFactor(const Building& building, const BuildingInfo& buildingInfo);

    // The cycle length in seconds: "duration" (0 when missing) times the "/duration"
    // multiplier, which is also handed back to the caller.
    static float Duration(const Player& player, const Building& building, const BuildingInfo& buildingInfo,
                          float& durationMultiplier);

    // One frame of the cycle: nothing while the building is unbuilt, short of workers or has no
    // cycle length; otherwise the frame's time is added. True when the cycle is complete.
    static bool Advance(Building& building, const BuildingInfo& buildingInfo, float deltaTime);

    // The output of one cycle of `resourceId`: "production" (1 when missing) scaled as Output
    // does; none when "production" is 0 or less or no resource is named.
    static std::optional<float> CycleOutput(const Player& player, const Building& building,
                                            const BuildingInfo& buildingInfo, const std::string& resourceId);
    // A completed cycle's output goes to the purse and to the counter of the same name.
    static void Yield(Player& player, const std::string& resourceId, float output);

    // The output of one cycle for an already read "production" value: scaled by the
    // "/production" multiplier and the worker factor.
    static float Output(const Player& player, const Building& building, const BuildingInfo& buildingInfo,
                        float production);
};

}  // namespace cv
