/*
 * Turns each slot's answer into a report item, with a reason where the building fell short. Note
 * runs once per slot in calculation order and tracks the running stock; Close runs last, because a
 * food shortage can only be judged from the stock left after the final slot. Reasons found in Note
 * take precedence over the shortage that Close looks for.
 */
#include "economy/away_earnings_account.h"

#include <utility>

#include "economy/building_helper.h"
#include "economy/logic/building_logic.h"

namespace cv {

namespace {

constexpr std::string_view timeKey = "time";

// A blank value counts as unset, so callers test only for nullopt.
std::optional<std::string> NamedVariable(const Building& building, const BuildingInfo& buildingInfo,
                                         std::string_view id) {
    std::optional<std::string> value = BuildingHelper::GetVariableStringValue(building, buildingInfo, id, std::nullopt);
    if (!value || IsBlank(*value)) return std::nullopt;
    return value;
}

}  // namespace

AwayEarningsAccount::AwayEarningsAccount(AwayEarningsReport* report) : report(report) {
    if (report) *report = AwayEarningsReport();
}

void AwayEarningsAccount::Note(const LocationSlot& slot, const BuildingInfo& buildingInfo, BuildingLogic& logic,
                               const ResourceList& has, const std::optional<ResourceList>& delta,
                               std::int64_t earnSeconds, std::int64_t spendSeconds) {
    if (!report) return;
    AwayEarningsItem item;
    item.SlotId = slot.Id;
    item.BuildingId = buildingInfo.Id();
    // Added the way the calculation adds it to the offer, so the items sum to the offer exactly.
    if (delta) item.Delta.Add(*delta, timeKey);
    // Updated before the early return below, so a slot that yields no item still counts towards
    // the final stock.
    stock = has;
    if (delta) stock.Add(*delta, timeKey);

    std::string food;
    const Building* building = slot.Building.get();
    // A building not built yet is no part of the village: it has nothing to say unless the
    // data makes it earn all the same.
    if (building && building->Rank() >= 1) {
        // Too few workers is a reason only when nothing was made or used; an understaffed building
        // that still has amounts goes on to the material check.
        if (!item.HasAmounts() && buildingInfo.WorkerRequired > 0 && building->Workers() < buildingInfo.WorkerRequired) {
            item.Reason = AwayStopReason::NoWorkers;
        } else if (delta) {
            JudgeMaterial(item, *building, buildingInfo, logic, earnSeconds, spendSeconds);
        }
        // A converter's own material is not food, so it is skipped here. Only the first other
        // resource used up is remembered.
        const std::optional<std::string> material = NamedVariable(*building, buildingInfo, "material");
        for (const KeyValueItem& each : item.Delta) {
            if (each.Value < 0.0f && !(material && EqualsIgnoreCase(*material, each.Type))) {
                food = each.Type;
                break;
            }
        }
    }
    if (!item.HasAmounts() && item.Reason == AwayStopReason::None) return;
    report->Items.push_back(std::move(item));
    // Pushed together with the item, even when empty, so that eaten[i] always belongs to Items[i].
    eaten.push_back(std::move(food));
}

// Compares the product made with what unlimited material would have given over the same spans. If
// 10 were possible, making 4 means OutOfMaterial, making 0 means WaitingForMaterial, and making 10
// leaves no reason.
void AwayEarningsAccount::JudgeMaterial(AwayEarningsItem& item, const Building& building,
                                        const BuildingInfo& buildingInfo, BuildingLogic& logic,
                                        std::int64_t earnSeconds, std::int64_t spendSeconds) {
    const std::optional<std::string> material = NamedVariable(building, buildingInfo, "material");
    const std::optional<std::string> product = NamedVariable(building, buildingInfo, "resource");
    // Only a building that names both a material and a product is a converter.
    if (!material || !product) return;
    // No purse given: the behaviour takes its material as unlimited.
    const std::optional<ResourceList> unlimited = logic.GetResourcesDelta(nullptr, earnSeconds, spendSeconds);
    if (!unlimited) return;
    const float could = unlimited->Get(*product);
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (!(could > 0.0f)) return;
    const float made = item.Delta.Get(*product);
    if (made >= could) return;
    item.Reason = made > 0.0f ? AwayStopReason::OutOfMaterial : AwayStopReason::WaitingForMaterial;
    item.ReasonResource = ToLowerInvariant(*material);
}

void AwayEarningsAccount::Close(const ResourceList& total, std::int64_t awaySeconds, std::int64_t earnSeconds,
                                std::int64_t spendSeconds) {
    if (!report) return;
    report->Total = total;
    report->AwaySeconds = awaySeconds;
    report->EarnSeconds = earnSeconds;
    report->SpendSeconds = spendSeconds;
    for (std::size_t i = 0; i < report->Items.size() && i < eaten.size(); ++i) {
        AwayEarningsItem& item = report->Items[i];
        if (item.Reason != AwayStopReason::None || eaten[i].empty()) continue;
        // Tests the final stock, not the stock at the slot's turn: with 3 left and 5 eaten it
        // stands at -2, and every item without a reason that ate this resource is marked.
        if (stock.Get(eaten[i]) < 0.0f) {
            item.Reason = AwayStopReason::ShortOfFood;
            item.ReasonResource = ToLowerInvariant(eaten[i]);
        }
    }
}

}  // namespace cv
