/*
 * Pays out one mine cell and marks its record open. OpenCell finds the record in the player's
 * saved rows, GetBonus changes the wallet and statistics according to the bonus type, and the
 * returned CellOpening tells the caller which icons to fly and which tool count to refresh. No
 * view is touched and nothing is saved here.
 */
#include "mine/mine_cell_opening.h"

namespace cv {

const char* MineToolResource(MineToolType type) {
    switch (type) {
        case MineToolType::Drill: return "drill";
        case MineToolType::Pick: return "pick";
        case MineToolType::Explosives: return "explosives";
        default: return "";
    }
}

namespace {

// Tools are reported through FoundTool and not Flights, so no icon is asked for. A drill cell adds
// 2 drills, for example.
void GrantTool(Player& player, CellOpening& result, MineToolType tool, float amount) {
    player.Wallet.Add(MineToolResource(tool), amount);
    result.FoundTool = tool;
}

void GetBonus(Player& player, const CellInfo& record, CellOpening& result,
              const std::function<std::optional<ResourceList>()>& boxReward) {
    switch (record.CellBonusType) {
        case CellBonusType::GemGreen:
        case CellBonusType::Gem:
        case CellBonusType::GemRed: {
            const std::string name = CellBonusName(record.CellBonusType);
            // The multiplier is itself the amount, as a cell holds one gem: a value of 3 pays 3
            // gems.
            const float amount = player.Multipliers.GetMultiplierValueFor("mine_gems_x");
            player.Wallet.Add(name, amount);
            player.Stat(name, amount);
            result.Flights.push_back({name, amount});
            break;
        }
        case CellBonusType::Drill: GrantTool(player, result, MineToolType::Drill, MineCellOpening::DrillsFound); break;
        case CellBonusType::Pick: GrantTool(player, result, MineToolType::Pick, MineCellOpening::PicksFound); break;
        case CellBonusType::Explosives:
            GrantTool(player, result, MineToolType::Explosives, MineCellOpening::ExplosivesFound);
            break;
        case CellBonusType::ResourcesBox: {
            // A missing callback and an empty answer end alike: nothing is paid, but the cell
            // still opens and counts.
            std::optional<ResourceList> reward = boxReward ? boxReward() : std::nullopt;
            if (!reward) break;
            player.Wallet.Add(*reward, "time");
            player.Stat(*reward, "time");
            for (const KeyValueItem& item : reward->items) result.Flights.push_back({item.Type, item.Value});
            break;
        }
        case CellBonusType::Shovel:
            // The cell shows a shovel: the player gets one, flown to the bar like a gem.
            player.Wallet.Add("shovel", 1.0f);
            result.Flights.push_back({"shovel", 1.0f});
            break;
        default: break;
    }
}

}  // namespace

CellOpening MineCellOpening::OpenCell(Player& player, CellId cellId,
                                      const std::function<std::optional<ResourceList>()>& boxReward) {
    CellOpening result;
    // An id outside the field returns with Opened false before the wallet, statistics or record
    // change. The column is checked against its own row's length.
    if (cellId.Row < 0 || cellId.Row >= static_cast<int>(player.RowInfos.size())) return result;
    RowInfo& row = player.RowInfos[static_cast<std::size_t>(cellId.Row)];
    if (cellId.Column < 0 || cellId.Column >= static_cast<int>(row.CelIInfos.size())) return result;
    CellInfo& record = row.CelIInfos[static_cast<std::size_t>(cellId.Column)];
    GetBonus(player, record, result, boxReward);
    record.CellStateType = CellStateType::Open;
    player.Stat("Cell", 1.0f);
    player.Stat(record);
    result.Opened = true;
    return result;
}

}  // namespace cv
