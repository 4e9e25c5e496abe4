#pragma once
// Helpers for the mine's tests: fields written as text, a random source that plays back given
// draws, and the shipped mine tables.
#include <deque>
#include <string>
#include <vector>

#include "economy/data/mine_resources_loader.h"
#include "economy/mine_records.h"
#include "economy/random_source.h"
#include "shell/data_files.h"

namespace cv::test {

// Plays back the given integers for RangeInclusive (clamped to the asked range), then `rest`.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<int> draws = {}, int rest = 0) : draws(draws.begin(), draws.end()), rest(rest) {}
    int RangeInclusive(int minInclusive, int maxInclusive) override {
        int value = rest;
        if (!draws.empty()) {
            value = draws.front();
            draws.pop_front();
        }
        ++asked;
        if (value < minInclusive) return minInclusive;
        return value > maxInclusive ? maxInclusive : value;
    }
    float Range(float min, float) override { return min; }
    float Value() override { return 0.0f; }
    int Asked() const { return asked; }

  private:
    std::deque<int> draws;
    int rest = 0;
    int asked = 0;
};

// One text row per field row: '.' open, 'g' ground, 's' stone, 'u' unbreakable stone.
inline std::vector<RowInfo> FieldFromText(const std::vector<std::string>& rows) {
    std::vector<RowInfo> field;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        RowInfo row;
        row.RowId = r;
        for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
            CellInfo cell;
            cell.RowId = r;
            cell.ColumnId = c;
            switch (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) {
                case 'g': cell.CellMaterialType = CellMaterialType::Ground; break;
                case 's': cell.CellMaterialType = CellMaterialType::Stone; break;
                case 'u': cell.CellMaterialType = CellMaterialType::UnbreakableStone; break;
                default:
                    cell.CellMaterialType = CellMaterialType::None;
                    cell.CellStateType = CellStateType::Open;
                    break;
            }
            row.CelIInfos.push_back(cell);
        }
        field.push_back(std::move(row));
    }
    return field;
}

inline MineResourcesLoadResult ShippedMineTables() {
    Diagnostics out;
    const std::optional<std::string> text = ReadDataFile(CAT_VILLAGE_SOURCE_DATA_DIR, MineResourcesFileName, out);
    if (!text) return {};
    return LoadMineResources(*text, MineResourcesFileName);
}

}  // namespace cv::test
