#pragma once
// The simulation of the location the player is in, for one visit of its screen: joins the
// saved record to the game data (creating what is missing), gives each building its behaviour,
// pumps the behaviours, finishes constructions, stamps the leave time and runs the one away-
// earnings calculation of the visit. Owns no saved data. The player and the clock are the save
// controller's, reached through GameContext.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/game_data.h"
#include "economy/piggy_bank_controller.h"
#include "economy/player.h"
#include "economy/slot_info_index.h"

namespace cv {

class LocationController {
public:
    using PiggyBankCallback = PiggyBankController::Callback;

    // Computes the away earnings and reports them to onPiggyBankCalculated before returning,
    // exactly once. For an id the game data does not know, the player is sent to the first
    // village and this controller stays inert (no location); the report is then empty, 0 s.
    // An account, when given, receives the itemised account of each calculation before the
    // report; it must outlive the controller.
    LocationController(const Balance& balance, std::string id, PiggyBankCallback onPiggyBankCalculated,
                       AwayEarningsReport* account = nullptr);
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
    // The slot info of the saved slot at that place in the location's list. Every frame walks
    // all slots, so each one's answer is kept and only checked: the same slot record, the same
    // id, the same generation of the index.
    const LocationSlotInfo* SlotInfoAt(std::size_t index, const LocationSlot& slot);

    struct SlotBinding {
        const LocationSlot* slot = nullptr;
        std::string id;
        const LocationSlotInfo* info = nullptr;
        std::uint64_t generation = 0;
    };

    const Balance* balance = nullptr;
    Player* player = nullptr;
    const cv::LocationInfo* locationInfo = nullptr;
    cv::Location* location = nullptr;
    PiggyBankCallback onPiggyBankCalculated;
    AwayEarningsReport* awayReport = nullptr;
    PiggyBankController piggyBankController;
    bool isPiggybankCalculating = false;
    SlotInfoIndex slotInfos;
    std::vector<SlotBinding> slotBindings;
};

}  // namespace cv
