#pragma once
// The simulation of the location the player is in, for one visit of its screen: joins the
// saved record to the game data (creating what is missing), gives each building its behaviour,
// pumps the behaviours, finishes constructions, stamps the leave time and runs the one away-
// earnings calculation of the visit. Owns no saved data. The player and the clock are the save
// controller's, reached through GameContext.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "economy/game_data.h"
#include "economy/piggy_bank_controller.h"
#include "economy/player.h"

namespace cv {

class LocationController {
public:
    using PiggyBankCallback = PiggyBankController::Callback;

    // Computes the away earnings and reports them to onPiggyBankCalculated before returning,
    // exactly once. For an id the game data does not know, the player is sent to the first
    // village and this controller stays inert (no location); the report is then empty, 0 s.
    LocationController(const Balance& balance, std::string id, PiggyBankCallback onPiggyBankCalculated);
    LocationController(const LocationController&) = delete;
    LocationController& operator=(const LocationController&) = delete;

    void OnUpdate(float deltaTime);
    void OnUpdate25();
    // Only the first call, made by the constructor, calculates; later ones return at once.
    void ReCalculatePiggyBank();
    // The location is being left: stamps its leave time, where the next away earnings start.
    void OnDestroy();

    const LocationSlotInfo* GetLocationSlotInfo(std::string_view id) const;
    std::pair<LocationSlot*, const LocationSlotInfo*> GetLocationSlot(std::string_view id) const;

    cv::Location* Location() const { return location; }
    const cv::LocationInfo* LocationInfo() const { return locationInfo; }

private:
    void InitLocationSave(const std::string& id);
    void InitLogics();
    void OnPiggyBankCalculated(const ResourceList& resources, std::int64_t delta);
    void SendBuildingAnalytics(const BuildingRankInfo& rank);
    void FinishConstruction(Building& building, const BuildingInfo& buildingInfo);

    const Balance* balance = nullptr;
    Player* player = nullptr;
    const cv::LocationInfo* locationInfo = nullptr;
    cv::Location* location = nullptr;
    PiggyBankCallback onPiggyBankCalculated;
    PiggyBankController piggyBankController;
    bool isPiggybankCalculating = false;
};

}  // namespace cv
