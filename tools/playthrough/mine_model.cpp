/*
 * Plays a visit to the mine on the rows stored in the player, opening cells with picks, explosives
 * and drills and adding rows as the digging goes down. marks.Road holds open cells connected to
 * the top and marks.Blocked closed cells that touch no road; both run parallel to player.RowInfos
 * and are rebuilt at the start of a visit. After each tool use OnToolUsed pays for the tool,
 * refreshes the marks and scrolls the field. The choice of a pick target relies on those marks, so
 * they must be current before it is made.
 */
#include "mine_model.h"

#include <algorithm>
#include <cmath>

#include "economy/loot_reward.h"

namespace cv::playthrough {

namespace {

bool IsOpen(const CellInfo& cell) {
    return cell.CellStateType == CellStateType::Open;
}

// Cuts off fractions: 0.9 of a pick counts as none.
int Tools(const Player& player, const char* tool) {
    return static_cast<int>(player.Wallet.Get(tool));
}

// How much a visible bonus draws the player's pick.
int BonusAppeal(CellBonusType bonus) {
    switch (bonus) {
        case CellBonusType::GemRed:
        case CellBonusType::Gem:
        case CellBonusType::GemGreen:
            return 3;
        case CellBonusType::ResourcesBox:
        case CellBonusType::Pick:
        case CellBonusType::Drill:
        case CellBonusType::Explosives:
            return 2;
        case CellBonusType::Shovel:
            return 1;
        case CellBonusType::None:
            break;
    }
    return 0;
}

}  // namespace

MineModel::MineModel(const Balance& balance, const MineResourcesInfo& info, RandomSource& random)
    : balance(balance), info(info), random(random) {}

// The material is drawn before the shaft is considered, so a shaft cell uses up a random draw too;
// moving the draw would change the field a seed gives.
CellInfo MineModel::GenerateCell(int row, int column, bool isFirstTime) const {
    CellInfo cell;
    cell.RowId = row;
    cell.ColumnId = column;
    const CellMaterialInfo* material = info.GetRandomMaterialInfo(isFirstTime, random);
    // The shaft stops one row short of the bottom, so a new field is not dug through by the shaft
    // alone.
    if (isFirstTime && row < Rows - 1 && column == Columns / 2) {
        cell.CellStateType = CellStateType::Open;  // the shaft down the middle of a new field
        return cell;
    }
    cell.CellMaterialType = material ? material->Type : CellMaterialType::None;
    // A cell without material is a natural gap: it starts open and never gets a bonus.
    if (cell.CellMaterialType == CellMaterialType::None) {
        cell.CellStateType = CellStateType::Open;
    } else if (cell.CellMaterialType != CellMaterialType::UnbreakableStone) {
        const CellBonusInfo* bonus = info.GetRandomBonusInfo(random);
        cell.CellBonusType = bonus ? bonus->Type : CellBonusType::None;
    }
    return cell;
}

// Appends at the bottom, so rowId has to be the row's position in the list; the tool patterns
// compare ids with positions.
void MineModel::GenerateRow(Player& player, int rowId, bool isFirstTime) const {
    RowInfo row;
    row.RowId = rowId;
    for (int column = 0; column < Columns; ++column) row.CelIInfos.push_back(GenerateCell(rowId, column, isFirstTime));
    player.RowInfos.push_back(std::move(row));
}

// Gives 0 for a material the tables do not know, which ChoosePickTarget treats as not pickable.
int MineModel::MaxDamage(const CellInfo& cell) const {
    const CellMaterialInfo* material = info.GetCellMaterialInfo(cell.CellMaterialType);
    return material ? material->MaxDamage : 0;
}

// An open cell becomes road in the top row, or when one of its four neighbours already is road.
// Marks are only ever added here, never taken back, so results from earlier calls carry on.
void MineModel::CheckRoadCell(const Player& player, int row, int column) {
    const auto& cells = player.RowInfos[row].CelIInfos;
    if (!IsOpen(cells[column]) || marks.Road[row][column]) return;
    if (row == 0) {
        marks.Road[row][column] = true;
        return;
    }
    const auto openRoad = [&](int r, int c) {
        return r >= 0 && r < static_cast<int>(player.RowInfos.size()) && c >= 0 &&
               c < static_cast<int>(player.RowInfos[r].CelIInfos.size()) && IsOpen(player.RowInfos[r].CelIInfos[c]) &&
               marks.Road[r][c];
    };
    if (openRoad(row, column - 1) || openRoad(row, column + 1) || openRoad(row - 1, column) ||
        openRoad(row + 1, column)) {
        marks.Road[row][column] = true;
    }
}

// The first sweep carries the road down and to the right, the second up and to the left, because a
// cell marked in a sweep already counts for the cells after it.
void MineModel::CheckRoad(const Player& player) {
    const int rows = static_cast<int>(player.RowInfos.size());
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < static_cast<int>(player.RowInfos[i].CelIInfos.size()); ++j) CheckRoadCell(player, i, j);
    }
    for (int i = rows - 1; i >= 0; --i) {
        for (int j = static_cast<int>(player.RowInfos[i].CelIInfos.size()) - 1; j >= 0; --j) {
            CheckRoadCell(player, i, j);
        }
    }
}

// Writes marks for closed cells only. An opened cell may keep an old mark, which does no harm
// because ChoosePickTarget tests for open cells first.
void MineModel::CheckBlockedCells(const Player& player) {
    const int rows = static_cast<int>(player.RowInfos.size());
    for (int i = 0; i < rows; ++i) {
        const int columns = static_cast<int>(player.RowInfos[i].CelIInfos.size());
        for (int j = 0; j < columns; ++j) {
            if (IsOpen(player.RowInfos[i].CelIInfos[j])) continue;
            const auto road = [&](int r, int c) {
                return r >= 0 && r < rows && c >= 0 && c < static_cast<int>(marks.Road[r].size()) && marks.Road[r][c];
            };
            marks.Blocked[i][j] = !(road(i, j - 1) || road(i, j + 1) || road(i - 1, j) || road(i + 1, j));
        }
    }
}

// Scrolls for as long as the road reaches the bottom row. A new row can have gaps of its own that
// let the road run on, so one tool use may scroll several times.
int MineModel::CheckForMoving(Player& player) {
    int scrolls = 0;
    while (static_cast<int>(player.RowInfos.size()) >= Rows) {
        const auto& bottom = marks.Road[Rows - 1];
        if (std::none_of(bottom.begin(), bottom.end(), [](bool road) { return road; })) break;
        GenerateRow(player, Rows, false);
        // The marks must grow together with the rows before CheckRoad, which indexes them by row.
        // The new row is joined to the road while the old top row is still there.
        marks.Road.emplace_back(Columns, false);
        marks.Blocked.emplace_back(Columns, false);
        CheckRoad(player);
        CheckBlockedCells(player);
        // The rows have moved up: the top one is gone and the depth grows by a metre.
        ++player.DeepAmount;
        player.RowInfos.erase(player.RowInfos.begin());
        marks.Road.erase(marks.Road.begin());
        marks.Blocked.erase(marks.Blocked.begin());
        // The remaining rows have each moved up one place, so their ids must follow.
        player.DowngradeRowsIndex();
        ++scrolls;
    }
    return scrolls;
}

void MineModel::GrantBonus(Player& player, const CellInfo& cell) {
    switch (cell.CellBonusType) {
        case CellBonusType::GemGreen:
        case CellBonusType::Gem:
        case CellBonusType::GemRed: {
            // A gem cell is worth one gem times the multiplier, so the multiplier itself is the
            // amount.
            const float amount = player.Multipliers.GetMultiplierValueFor("mine_gems_x");
            const char* name = CellBonusName(cell.CellBonusType);
            player.Wallet.Add(name, amount);
            player.Stat(name, amount);
            break;
        }
        case CellBonusType::Drill:
            player.Wallet.Add("Drill", 2.0f);
            break;
        case CellBonusType::Pick:
            // Tools found here can be used in the same visit, since the loops read the wallet
            // again before each use.
            player.Wallet.Add("Pick", 3.0f);
            break;
        case CellBonusType::Explosives:
            player.Wallet.Add("Explosives", 1.0f);
            break;
        case CellBonusType::ResourcesBox:
            if (auto reward = LootReward::GetReward(player, balance, DurationRange{}, random)) {
                player.Wallet.Add(*reward, "time");
                player.Stat(*reward, "time");
            }
            break;
        case CellBonusType::Shovel:  // shown and counted, but it grants nothing
        case CellBonusType::None:
            break;
    }
}

void MineModel::OpenCell(Player& player, CellInfo& cell) {
    GrantBonus(player, cell);
    cell.CellStateType = CellStateType::Open;
    player.Stat("Cell", 1.0f);
    player.Stat(cell);
}

// A pick hit adds one point and the cell opens once the maximum is reached: with a maximum of 3,
// two hits return false and the third opens it. With full set the cell opens at once, even if its
// maximum is 0 and the pick would pass it over.
bool MineModel::Damage(Player& player, int row, int column, bool full) {
    CellInfo& cell = player.RowInfos[row].CelIInfos[column];
    const int maxDamage = MaxDamage(cell);
    const int damage = full ? maxDamage : cell.Damage + 1;
    if (damage < maxDamage) {
        cell.Damage = damage;
        return false;
    }
    cell.Damage = damage;
    OpenCell(player, cell);
    return true;
}

// Called after the cells have been changed. The road must be spread before CheckForMoving looks at
// the bottom row. Scrolling removes rows from the top, so row numbers chosen before this call may
// no longer fit afterwards.
void MineModel::OnToolUsed(Player& player, const char* tool, int& scrolls) {
    player.Wallet.Add(tool, -1.0f);
    CheckRoad(player);
    CheckBlockedCells(player);
    scrolls += CheckForMoving(player);
}

// Returns false and leaves row and column untouched when no closed, breakable cell touches the
// road. A cracked plain cell in row 2 with one hit left scores 100 + 20 + 5 = 125, while a fresh
// gem in row 0 scores at least 3000.
bool MineModel::ChoosePickTarget(const Player& player, int& row, int& column) const {
    int bestScore = -1;
    for (int i = 0; i < static_cast<int>(player.RowInfos.size()); ++i) {
        const auto& cells = player.RowInfos[i].CelIInfos;
        for (int j = 0; j < static_cast<int>(cells.size()); ++j) {
            const CellInfo& cell = cells[j];
            if (IsOpen(cell) || MaxDamage(cell) <= 0 || marks.Blocked[i][j]) continue;
            // Bonuses first, then cells already cracked, then deeper ones to move the road down.
            const int score = BonusAppeal(cell.CellBonusType) * 1000 + (cell.Damage > 0 ? 100 : 0) + i * 10 +
                              (MaxDamage(cell) - cell.Damage == 1 ? 5 : 0);
            // Strictly greater, so on equal scores the first cell found wins, the leftmost within
            // a row.
            if (score > bestScore) {
                bestScore = score;
                row = i;
                column = j;
            }
        }
    }
    return bestScore >= 0;
}

int MineModel::ChooseDrillColumn(const Player& player) const {
    // The column with the most closed cells, where the drill opens the most.
    int best = Columns / 2;
    int bestClosed = -1;
    for (int j = 0; j < Columns; ++j) {
        int closed = 0;
        for (const auto& row : player.RowInfos) {
            if (j < static_cast<int>(row.CelIInfos.size()) && !IsOpen(row.CelIInfos[j])) ++closed;
        }
        // On a tie the leftmost column stays.
        if (closed > bestClosed) {
            bestClosed = closed;
            best = j;
        }
    }
    return best;
}

std::vector<std::pair<int, int>> MineModel::DrillPattern(const Player& player, int column) const {
    std::vector<std::pair<int, int>> cells;
    const int rows = static_cast<int>(player.RowInfos.size());
    for (int i = 0; i < rows; ++i) {
        const int widen = player.RowInfos[i].RowId == rows - 1 ? 1 : 0;  // the bottom row takes three
        for (int c = column - widen; c <= column + widen; ++c) {
            // At the edge the wide bottom row is cut, so column 0 yields two cells there and not
            // three. The pairs hold list positions, not row ids.
            if (c >= 0 && c < Columns) cells.emplace_back(i, c);
        }
    }
    return cells;
}

// A diamond around the centre: five cells in its own row, three in the rows next to it and one two
// rows away, 13 when nothing is cut off. At a distance of three the range runs from column + 1 to
// column - 1 and is empty.
std::vector<std::pair<int, int>> MineModel::ExplosivePattern(const Player& player, int row, int column) const {
    constexpr int radius = 2;
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < static_cast<int>(player.RowInfos.size()); ++i) {
        const int d = std::abs(row - player.RowInfos[i].RowId);
        for (int c = column + d - radius; c <= column - d + radius; ++c) {
            if (c >= 0 && c < Columns) cells.emplace_back(i, c);
        }
    }
    return cells;
}

// Tries each cell as a centre, open or blocked ones too, since a blast needs no road. A closed
// cell counts 1, or 2 with a bonus, so two plain cells weigh as much as one with a bonus.
std::pair<int, int> MineModel::ChooseBlast(const Player& player) const {
    std::pair<int, int> best{0, Columns / 2};
    int bestScore = -1;
    for (int i = 0; i < static_cast<int>(player.RowInfos.size()); ++i) {
        for (int j = 0; j < Columns; ++j) {
            int score = 0;
            for (const auto& [r, c] : ExplosivePattern(player, i, j)) {
                const CellInfo& cell = player.RowInfos[r].CelIInfos[c];
                if (!IsOpen(cell)) score += cell.CellBonusType == CellBonusType::None ? 1 : 2;
            }
            if (score > bestScore) {
                bestScore = score;
                best = {i, j};
            }
        }
    }
    return best;
}

void MineModel::UsePattern(Player& player, const std::vector<std::pair<int, int>>& cells, MineVisitResult& result) {
    for (const auto& [row, column] : cells) {
        // Skipping open cells keeps their bonus from being granted a second time. The positions
        // stay valid through the loop because scrolling waits for OnToolUsed.
        if (IsOpen(player.RowInfos[row].CelIInfos[column])) continue;
        Damage(player, row, column, true);
        ++result.CellsOpened;
    }
}

void MineModel::PickAway(Player& player, int maxPickUses, MineVisitResult& result) {
    int row = 0;
    int column = 0;
    // The target is chosen anew after each hit, as the last one may have opened, scrolled away or
    // been outranked. The limit counts hits, not opened cells.
    while (result.PickUses < maxPickUses && Tools(player, "pick") > 0 && ChoosePickTarget(player, row, column)) {
        if (Damage(player, row, column, false)) ++result.CellsOpened;
        ++result.PickUses;
        OnToolUsed(player, "Pick", result.Scrolls);
    }
}

MineVisitResult MineModel::Visit(Player& player, int maxPickUses, bool withSpecialTools) {
    MineVisitResult result;
    if (player.RowInfos.empty()) {
        for (int row = 0; row < Rows; ++row) GenerateRow(player, row, true);
    }
    // Marks are not carried over from an earlier visit; they are sized to the stored rows and
    // start empty.
    marks.Road.assign(player.RowInfos.size(), std::vector<bool>(Columns, false));
    marks.Blocked.assign(player.RowInfos.size(), std::vector<bool>(Columns, false));
    CheckRoad(player);
    // One call can miss a road that winds back and forth; the second goes on from the marks the
    // first one left.
    CheckRoad(player);
    CheckBlockedCells(player);
    result.Scrolls += CheckForMoving(player);

    PickAway(player, maxPickUses, result);
    for (int guard = 0; guard < 1000; ++guard) {
        int row = 0;
        int column = 0;
        const bool pickable = ChoosePickTarget(player, row, column);
        // A blast or a drill may have freed new targets or brought picks, so the cheaper picks get
        // their turn again before another special tool is spent.
        if (pickable && Tools(player, "pick") > 0 && result.PickUses < maxPickUses) {
            PickAway(player, maxPickUses, result);
            continue;
        }
        // Without a quest to dig for, the drill only frees a field the pick cannot go on with.
        const bool stuck = !pickable && result.DrillUses == 0;
        // With special tools allowed, explosives go first and drills follow when they run out.
        // Otherwise a stuck field gets at most one drill per visit, as DrillUses is then no longer
        // 0.
        if (withSpecialTools && Tools(player, "explosives") > 0) {
            const auto [r, c] = ChooseBlast(player);
            UsePattern(player, ExplosivePattern(player, r, c), result);
            ++result.ExplosiveUses;
            OnToolUsed(player, "Explosives", result.Scrolls);
        } else if ((withSpecialTools || stuck) && Tools(player, "drill") > 0) {
            UsePattern(player, DrillPattern(player, ChooseDrillColumn(player)), result);
            ++result.DrillUses;
            OnToolUsed(player, "Drill", result.Scrolls);
        } else {
            break;
        }
    }
    return result;
}

}  // namespace cv::playthrough
