// Writing side of the save codec (see player_codec.h).
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/log.h"
#include "persistence/player_codec.h"

namespace cv {
namespace {

SaveJson Text(const std::optional<std::string>& text) { return text ? *text : std::string(); }

SaveJson Items(const KeyValueList& list) {
    SaveJson items = SaveJson::array();
    for (const auto& item : list.items) {
        SaveJson entry = SaveJson::object();
        entry["Type"] = item.Type;
        entry["Value"] = FloatToJson(item.Value);
        entry["StringValue"] = Text(item.StringValue);
        items.push_back(std::move(entry));
    }
    SaveJson out = SaveJson::object();
    out["items"] = std::move(items);
    return out;
}

SaveJson MultipliersJson(const Multipliers& registry) {
    SaveJson list = SaveJson::array();
    for (const auto& m : registry.List) {
        SaveJson entry = SaveJson::object();
        entry["Target"] = m.Target;
        entry["FilterTarget"] = Text(m.FilterTarget);
        entry["Variable"] = Text(m.Variable);
        entry["ExactTarget"] = m.ExactTarget;
        entry["Source"] = m.Source;
        entry["Value"] = FloatToJson(m.Value);
        list.push_back(std::move(entry));
    }
    SaveJson out = SaveJson::object();
    out["List"] = std::move(list);
    return out;
}

SaveJson BuildingJson(const Building* building) {
    static const Building empty;
    const Building& b = building ? *building : empty;
    SaveJson out = SaveJson::object();
    out["id"] = b.id;
    out["rank"] = b.rank;
    out["workers"] = b.workers;
    out["upgrades"] = Items(b.upgrades);
    out["TimerTarget"] = FloatToJson(b.TimerTarget);
    out["TimerValue"] = FloatToJson(b.TimerValue);
    out["buildTimerTarget"] = FloatToJson(b.buildTimerTarget);
    out["BuildTimerValue"] = FloatToJson(b.BuildTimerValue);
    return out;
}

SaveJson LocationJson(const Location* location) {
    static const Location empty;
    const Location& l = location ? *location : empty;
    SaveJson slots = SaveJson::array();
    for (const auto& slot : l.Slots) {
        SaveJson entry = SaveJson::object();
        entry["Id"] = slot ? slot->Id : std::string();
        entry["Building"] = BuildingJson(slot ? slot->Building.get() : nullptr);
        slots.push_back(std::move(entry));
    }
    SaveJson out = SaveJson::object();
    out["Id"] = l.Id;
    out["Level"] = l.Level;
    out["IsCompleted"] = l.IsCompleted;
    out["Wallet"] = Items(l.Wallet);
    out["Multipliers"] = MultipliersJson(l.Multipliers);
    out["Slots"] = std::move(slots);
    out["LastSaveTime"] = l.LastSaveTime;
    out["LastGoldCollectedTime"] = l.LastGoldCollectedTime;
    return out;
}

SaveJson TimerInfoJson(const TimerInfo* info) {
    static const TimerInfo empty;
    const TimerInfo& i = info ? *info : empty;
    SaveJson callback = SaveJson::object();
    callback["Actions"] = i.Callback;
    SaveJson out = SaveJson::object();
    out["Id"] = i.Id;
    out["MaxOfflineTime"] = FloatToJson(i.MaxOfflineTime);
    out["AutoCreate"] = i.AutoCreate;
    out["IsRepeating"] = i.IsRepeating;
    out["Duration"] = FloatToJson(i.Duration);
    out["Callback"] = std::move(callback);
    return out;
}

SaveJson TimerJson(const Timer* timer) {
    static const Timer empty;
    const Timer& t = timer ? *timer : empty;
    SaveJson out = SaveJson::object();
    out["Id"] = t.Id;
    out["Time"] = FloatToJson(t.Time);
    out["DurationScale"] = FloatToJson(t.DurationScale);
    out["Info"] = TimerInfoJson(t.Info.get());
    return out;
}

SaveJson RowJson(const RowInfo& row) {
    SaveJson cells = SaveJson::array();
    for (const auto& cell : row.CelIInfos) {
        SaveJson entry = SaveJson::object();
        entry["RowId"] = cell.RowId;
        entry["ColumnId"] = cell.ColumnId;
        entry["CellStateType"] = static_cast<std::int32_t>(cell.CellStateType);
        entry["CellMaterialType"] = static_cast<std::int32_t>(cell.CellMaterialType);
        entry["CellBonusType"] = static_cast<std::int32_t>(cell.CellBonusType);
        entry["Damage"] = cell.Damage;
        cells.push_back(std::move(entry));
    }
    SaveJson out = SaveJson::object();
    out["RowId"] = row.RowId;
    out["CelIInfos"] = std::move(cells);
    return out;
}

}  // namespace

SaveJson FloatToJson(float value) {
    if (!std::isfinite(value)) {
        const float finite = std::isnan(value) ? 0.0f
                             : value > 0       ? std::numeric_limits<float>::max()
                                               : std::numeric_limits<float>::lowest();
        Log::Warning("Save: an amount that JSON cannot hold was written as " + std::to_string(finite));
        value = finite;
    }
    // The shortest decimal that reads back as this float. The JSON library keeps numbers as
    // doubles, so the decimal is taken through a double; when that double would not round back to
    // the same float, the exact double value of the float is written instead.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    const double shortest = std::strtod(buffer, nullptr);
    if (static_cast<float>(shortest) == value) return shortest;
    return static_cast<double>(value);
}

SaveJson PlayerToJson(const Player& player) {
    SaveJson wallet = SaveJson::object();
    wallet["resources"] = Items(player.Wallet.resources);

    SaveJson locations = SaveJson::array();
    for (const auto& location : player.Locations) locations.push_back(LocationJson(location.get()));

    SaveJson quests = SaveJson::array();
    for (const auto& quest : player.Quests) {
        SaveJson entry = SaveJson::object();
        entry["Id"] = quest.Id;
        entry["Base"] = FloatToJson(quest.Base);
        entry["Value"] = FloatToJson(quest.Value);
        entry["IsCompleted"] = quest.IsCompleted;
        entry["IsCollected"] = quest.IsCollected;
        quests.push_back(std::move(entry));
    }

    SaveJson timers = SaveJson::array();
    for (const auto& timer : player.Timers) timers.push_back(TimerJson(timer.get()));

    SaveJson rows = SaveJson::array();
    for (const auto& row : player.RowInfos) rows.push_back(RowJson(row));

    SaveJson stats = SaveJson::array();
    for (const auto& stat : player.Stats) {
        SaveJson entry = SaveJson::object();
        entry["Type"] = stat.Type;
        entry["Count"] = FloatToJson(stat.Count);
        stats.push_back(std::move(entry));
    }

    SaveJson out = SaveJson::object();
    out["Guid"] = player.Guid;
    out["CurrentLocationId"] = player.CurrentLocationId;
    out["Wallet"] = std::move(wallet);
    out["Locations"] = std::move(locations);
    out["Multipliers"] = MultipliersJson(player.Multipliers);
    out["Quests"] = std::move(quests);
    out["Timers"] = std::move(timers);
    out["FirstSaveTimestamp"] = player.FirstSaveTimestamp;
    out["LastSaveTimestamp"] = player.LastSaveTimestamp;
    out["LastAdsX2TimerTarget"] = player.LastAdsX2TimerTarget;
    out["LastAdsX2TimerActivated"] = player.LastAdsX2TimerActivated;
    out["LastGoldCollectedTime"] = player.LastGoldCollectedTime;
    out["AdsX2GiftCollected"] = player.AdsX2GiftCollected;
    out["RowInfos"] = std::move(rows);
    out["DeepAmount"] = player.DeepAmount;
    out["Stats"] = std::move(stats);
    out["IsCastleOpened"] = player.IsCastleOpened;
    out["IsMineOpened"] = player.IsMineOpened;
    out["IsLootOpened"] = player.IsLootOpened;
    out["AreTutorialsBypass"] = player.AreTutorialsBypass;
    return out;
}

std::string EncodePlayer(const Player& player) {
    return PlayerToJson(player).dump(-1, ' ', false, SaveJson::error_handler_t::replace);
}

}  // namespace cv
