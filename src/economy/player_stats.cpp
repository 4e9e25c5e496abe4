// The player's named counters: found without regard to case, they only ever grow.
#include <cmath>

#include "economy/player.h"

namespace cv {

float Player::Stat(std::string_view type, float count) {
    for (auto& stat : Stats) {
        if (EqualsIgnoreCase(stat.Type, type)) {
            stat.Count += std::fabs(count);
            return stat.Count;
        }
    }
    Stats.push_back(cv::Stat{std::string(type), std::fabs(count)});
    return Stats.back().Count;
}

void Player::Stat(const KeyValueList& list, std::string_view exclude) {
    for (const auto& item : list) {
        if (!IsBlank(exclude) && EqualsIgnoreCase(item.Type, exclude)) continue;
        Stat(item.Type, item.Value);
    }
}

void Player::Stat(const CellInfo& cell) {
    // A number outside the tables (a damaged save) has no name and counts nothing.
    const std::string_view material = CellMaterialName(cell.CellMaterialType);
    const std::string_view bonus = CellBonusName(cell.CellBonusType);
    if (cell.CellMaterialType != CellMaterialType::None && !material.empty()) Stat(material, 1.0f);
    if (cell.CellBonusType != CellBonusType::None && !bonus.empty()) Stat(bonus, 1.0f);
}

float Player::GetStat(std::string_view type) const {
    for (const auto& stat : Stats) {
        if (EqualsIgnoreCase(stat.Type, type)) return stat.Count;
    }
    return 0.0f;
}

}  // namespace cv
