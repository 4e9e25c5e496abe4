#pragma once
// The mine field's saved records.
#include <cstdint>
#include <vector>

namespace cv {

enum class CellStateType : std::int32_t { Open = 0, Usable = 1 };
enum class CellMaterialType : std::int32_t { None = 0, Ground = 1, Stone = 2, UnbreakableStone = 3 };
enum class CellBonusType : std::int32_t {
    None = 0,
    GemGreen = 1,
    Gem = 2,
    GemRed = 3,
    Drill = 4,
    Pick = 5,
    Explosives = 6,
    ResourcesBox = 7,
    Shovel = 8,
};
enum class MineToolType : std::int32_t { None = 0, Drill = 1, Pick = 2, Explosives = 3 };

const char* CellMaterialName(CellMaterialType type);  // "Ground"; "" for a value outside the table
const char* CellBonusName(CellBonusType type);        // "GemRed"; "" for a value outside the table

struct CellId {
    int Row = 0;
    int Column = 0;
    bool operator==(const CellId&) const = default;
};

struct CellInfo {
    int RowId = 0;
    int ColumnId = 0;
    cv::CellStateType CellStateType = cv::CellStateType::Usable;
    cv::CellMaterialType CellMaterialType = cv::CellMaterialType::None;
    cv::CellBonusType CellBonusType = cv::CellBonusType::None;
    int Damage = 0;
};

struct RowInfo {
    int RowId = 0;
    std::vector<CellInfo> CelIInfos;  // the saved key is spelled this way

    // Moves the row one place up the field (its cells follow).
    void DowngradeRowIndex();
};

}  // namespace cv
