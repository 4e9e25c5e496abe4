/*
 * Turns cell material and bonus values into their names, and shifts a row's index together with
 * that of its cells.
 */
#include "economy/mine_records.h"

namespace cv {

const char* CellMaterialName(CellMaterialType type) {
    // Without a default case, a compiler can warn when an enumerator is added but not named here.
    switch (type) {
        case CellMaterialType::None: return "None";
        case CellMaterialType::Ground: return "Ground";
        case CellMaterialType::Stone: return "Stone";
        case CellMaterialType::UnbreakableStone: return "UnbreakableStone";
    }
    return "";
}

const char* CellBonusName(CellBonusType type) {
    switch (type) {
        case CellBonusType::None: return "None";
        case CellBonusType::GemGreen: return "GemGreen";
        case CellBonusType::Gem: return "Gem";
        case CellBonusType::GemRed: return "GemRed";
        case CellBonusType::Drill: return "Drill";
        case CellBonusType::Pick: return "Pick";
        case CellBonusType::Explosives: return "Explosives";
        case CellBonusType::ResourcesBox: return "ResourcesBox";
        case CellBonusType::Shovel: return "Shovel";
    }
    return "";
}

void RowInfo::DowngradeRowIndex() {
    // The row and each of its cells store the index separately, so they must move together: row 5
    // becomes 4, and cells at 5 become 4.
    --RowId;
    for (auto& cell : CelIInfos) --cell.RowId;
}

}  // namespace cv
