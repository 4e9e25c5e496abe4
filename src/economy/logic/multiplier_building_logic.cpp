#include "economy/logic/multiplier_building_logic.h"

#include <optional>
#include <string_view>

#include "economy/building_helper.h"

namespace cv {

namespace {

// The entries of a "|"-separated list; empty entries are dropped, the others kept as written.
std::vector<std::string> SplitEntries(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? text.size() : bar;
        if (end > start) entries.emplace_back(text.substr(start, end - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return entries;
}

// None when the variable is missing, blank or holds no entries.
std::optional<std::vector<std::string>> ReadList(const Building& building, const BuildingInfo& info,
                                                 std::string_view name) {
    const std::optional<std::string> text =
        BuildingHelper::GetVariableStringValue(building, info, name, std::nullopt);
    if (!text || IsBlank(*text)) return std::nullopt;
    std::vector<std::string> entries = SplitEntries(*text);
    if (entries.empty()) return std::nullopt;
    return entries;
}

bool ReadsTrue(std::string_view entry) {
    return EqualsIgnoreCase(TrimView(entry), "true");
}

}  // namespace

std::vector<MultiplierBuildingLogic::MultiplierInfo> MultiplierBuildingLogic::GetMultipliers() const {
    std::vector<MultiplierInfo> result;
    if (!IsBound()) return result;
    const auto targets = ReadList(*building, *buildingInfo, "target");
    const auto variables = ReadList(*building, *buildingInfo, "variable");
    const auto sources = ReadList(*building, *buildingInfo, "source");
    if (!targets || !variables || !sources) return result;
    if (targets->size() != variables->size() || targets->size() != sources->size()) return result;
    // "global" may be shorter: the multipliers past its end stay with the village.
    const std::vector<std::string> global =
        ReadList(*building, *buildingInfo, "global").value_or(std::vector<std::string>());

    for (std::size_t i = 0; i < targets->size(); ++i) {
        const std::string& source = (*sources)[i];
        MultiplierInfo info;
        info.ForLocation = !(i < global.size() && ReadsTrue(global[i]));
        info.Multiplier.Source = slot->Id + "/" + source;
        info.Multiplier.Target = (*targets)[i];
        info.Multiplier.Variable = (*variables)[i];
        info.Multiplier.Value =
            BuildingHelper::GetVariableValue(*building, *buildingInfo, source, 0.0f, true);
        result.push_back(std::move(info));
    }
    return result;
}

void MultiplierBuildingLogic::ApplyMultipliers() {
    // An unbuilt building grants nothing, and takes back nothing it granted before.
    if (!IsBound() || building->Rank() <= 0) return;
    for (MultiplierInfo& info : GetMultipliers()) {
        player->Multipliers.SetMultiplier(std::move(info.Multiplier), info.ForLocation);
    }
}

void MultiplierBuildingLogic::OnCreate() {
    if (!IsBound()) return;
    buildingChanged.Set(building->OnChange, [this](Building&) { ApplyMultipliers(); });
    upgradesChanged.Set(building->Upgrades().OnChange, [this](KeyValueList&) { ApplyMultipliers(); });
    ApplyMultipliers();
}

void MultiplierBuildingLogic::OnDestroy() {
    // What was granted stays in the registries; it is brought up to date on the next visit.
    buildingChanged.Reset();
    upgradesChanged.Reset();
}

}  // namespace cv
