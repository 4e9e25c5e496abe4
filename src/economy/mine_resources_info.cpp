/*
 * Looks up entries of the mine's tables by type and draws a random material or bonus by weight.
 * Results are pointers into the public vectors, so they dangle once those vectors change. A bonus
 * draw takes its range from the summed weights, while a material draw has a fixed range of 0 to
 * 100.
 */
#include "economy/mine_resources_info.h"

#include <cstdint>
#include <limits>

namespace cv {

namespace {

template <typename Info, typename Type>
const Info* FirstOfType(const std::vector<Info>& infos, Type type) {
    for (const Info& info : infos) {
        if (info.Type == type) return &info;
    }
    return nullptr;
}

constexpr int LastBonusType = static_cast<int>(CellBonusType::Shovel);

}  // namespace

const MineToolInfo* MineResourcesInfo::GetMineToolInfo(MineToolType type) const {
    return FirstOfType(MineToolInfos, type);
}

const CellMaterialInfo* MineResourcesInfo::GetCellMaterialInfo(CellMaterialType type) const {
    return FirstOfType(CellMaterialInfos, type);
}

const CellBonusInfo* MineResourcesInfo::GetCellBonusInfo(CellBonusType type) const {
    return FirstOfType(CellBonusInfos, type);
}

const CellMaterialInfo* MineResourcesInfo::GetRandomMaterialInfo(bool isFirstTime, RandomSource& random) const {
    // Both ends can come up. Weights 60 and 30 on a later field: 0 to 60 take the first entry, 61
    // to 90 the second, and 91 to 100 end in nullptr.
    const int a = random.RangeInclusive(0, 100);
    float sum = 0.0f;
    for (const CellMaterialInfo& info : CellMaterialInfos) {
        // The first field is dug by a new player: more soft ground makes it kinder.
        const float factor = isFirstTime && info.Type == CellMaterialType::Ground ? 1.5f : 1.0f;
        sum += static_cast<float>(info.probability) * factor;
        if (sum >= static_cast<float>(a)) return &info;
    }
    return nullptr;
}

int MineResourcesInfo::GetBonusMaxProbabilityWeight() const {
    // Summed wide so that huge weights saturate instead of overflowing.
    std::int64_t sum = 0;
    // Only the first entry of a type counts here, and a type without an entry adds nothing.
    for (int type = 0; type <= LastBonusType; ++type) {
        if (const CellBonusInfo* info = GetCellBonusInfo(static_cast<CellBonusType>(type))) sum += info->probability;
    }
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}

const CellBonusInfo* MineResourcesInfo::GetRandomBonusInfo(RandomSource& random) const {
    // Weights 5 and 10 give a range of 0 to 15: 0 to 5 take the first entry, 6 to 15 the second.
    const int a = random.RangeInclusive(0, GetBonusMaxProbabilityWeight());
    std::int64_t sum = 0;
    for (const CellBonusInfo& info : CellBonusInfos) {
        sum += info.probability;
        if (sum >= a) return &info;
    }
    return nullptr;
}

}  // namespace cv
