#pragma once
// The mine's cell tables: which materials and bonuses a new cell can have, how often, how many
// hits a material takes, and the icon of each tool, material and bonus. Read-only game data,
// loaded once (data/mine.json).
#include <optional>
#include <string>
#include <vector>

#include "economy/mine_records.h"
#include "economy/random_source.h"

namespace cv {

struct MineToolInfo {
    MineToolType Type = MineToolType::None;
    std::string icon;  // icon id in the icon map
};

struct CellBonusInfo {
    CellBonusType Type = CellBonusType::None;
    std::string icon;
    int probability = 0;  // weight
};

struct CellMaterialInfo {
    CellMaterialType Type = CellMaterialType::None;
    std::string icon;
    int MaxDamage = 0;    // hits that open the cell; 0 or less: the pick cannot break it
    int probability = 0;  // weight, read as percent
};

class MineResourcesInfo {
  public:
    std::vector<MineToolInfo> MineToolInfos;
    std::vector<CellBonusInfo> CellBonusInfos;
    std::vector<CellMaterialInfo> CellMaterialInfos;

    // The first entry of the type, or nullptr.
    const MineToolInfo* GetMineToolInfo(MineToolType type) const;
    const CellMaterialInfo* GetCellMaterialInfo(CellMaterialType type) const;
    const CellBonusInfo* GetCellBonusInfo(CellBonusType type) const;

    // Draws a in [0, 100] and walks the materials in order, summing weights (Ground's x1.5 on
    // the first generation); the first entry whose running sum reaches a, or nullptr.
    const CellMaterialInfo* GetRandomMaterialInfo(bool isFirstTime, RandomSource& random) const;
    // Sum of the weights of GetCellBonusInfo(t) for every bonus type 0..8.
    int GetBonusMaxProbabilityWeight() const;
    // Draws a in [0, GetBonusMaxProbabilityWeight()] and walks the bonuses in order with an
    // integer running sum; the first entry reaching a, or nullptr.
    const CellBonusInfo* GetRandomBonusInfo(RandomSource& random) const;
};

}  // namespace cv
