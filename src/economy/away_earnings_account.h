#pragma once
// Keeps the itemised account of one away-earnings calculation while it runs: the calculation
// hands it every slot's answer as it adds that answer to the offer, so the account's items are
// the very amounts that are paid. Without a report to fill, every call does nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/away_earnings_report.h"
#include "economy/game_data.h"
#include "economy/key_value_list.h"
#include "economy/player.h"

namespace cv {

class BuildingLogic;

class AwayEarningsAccount {
public:
    // Empties the report (a calculation that offers nothing leaves it empty).
    explicit AwayEarningsAccount(AwayEarningsReport* report);

    // One slot, after its behaviour answered: `has` is what the village held when it was asked,
    // `delta` the answer (none when the building took no part).
    void Note(const LocationSlot& slot, const BuildingInfo& buildingInfo, BuildingLogic& logic,
              const ResourceList& has, const std::optional<ResourceList>& delta, std::int64_t earnSeconds,
              std::int64_t spendSeconds);
    // After the last slot: the offer and the spans; eaters that left the purse below zero.
    void Close(const ResourceList& total, std::int64_t awaySeconds, std::int64_t earnSeconds,
               std::int64_t spendSeconds);

private:
    // Why a converter made less than it could: the same behaviour asked again with no limit on
    // its material tells what it would have made.
    static void JudgeMaterial(AwayEarningsItem& item, const Building& building, const BuildingInfo& buildingInfo,
                              BuildingLogic& logic, std::int64_t earnSeconds, std::int64_t spendSeconds);

    AwayEarningsReport* report = nullptr;
    // What the village holds after the slots noted so far: the purse plus their answers.
    ResourceList stock;
    // Per item: a resource it used up that is not a converter's material (a house's food). Such
    // eating does not wait for the stock, so it can take the purse below zero.
    std::vector<std::string> eaten;
};

}  // namespace cv
