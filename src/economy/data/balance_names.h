#pragma once
// The names the game's code gives meaning to inside the balance data: behaviours, quest kinds
// and timer operations. The loader checks the data against them.
#include <array>
#include <string_view>

namespace cv {

inline constexpr std::array<std::string_view, 6> BehaviourNames = {
    "ResourceBuildingLogic",   "HouseBuildingLogic", "ConverterBuildingLogic",
    "MultiplierBuildingLogic", "CastleThroneLogic",  "ExcavationBuildingLogic",
};

// Quest kinds, compared exactly (they are lower case in the data).
inline constexpr std::array<std::string_view, 3> CounterQuestTypes = {"dig", "use", "collect"};
inline constexpr std::array<std::string_view, 3> SlotQuestTypes = {"build", "rank", "upgrade"};
inline constexpr std::array<std::string_view, 2> WorkerQuestTypes = {"workerstotal", "workersassigned"};

inline constexpr std::array<std::string_view, 3> TimerCallbackNames = {"AddShovel", "AddPick", "ResetAdsX2"};

template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (const auto& candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

}  // namespace cv
