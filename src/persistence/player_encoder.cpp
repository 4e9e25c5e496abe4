// Writing side of the save codec (see player_codec.h). The text is written directly, member
// by member, in the order the saved form fixes.
#include <algorithm>
#include <atomic>
#include <cstddef>

#include "persistence/json_writer.h"
#include "persistence/player_codec.h"

namespace cv {
namespace {

// A save is about as long as the previous one: room for that, and a little more, is made at
// once rather than by doubling the text (and copying it) all the way up from a small size.
std::atomic<std::size_t> lastSaveBytes{0};
// The floor for the reserved room, 65536 bytes; it applies to the first save, when no previous
// length is known yet.
constexpr std::size_t MinReserve = 64 * 1024;

// Each helper writes one key and its value, or one bracketed object, and leaves the commas to
// JsonWriter. Each Begin needs its End on the same path. The keys are a contract with
// player_decoder.cpp: one renamed only here is ignored as unknown when read, and its field falls
// back to the default.
class PlayerWriter {
  public:
    std::string Write(const Player& p) {
        // Relaxed order is enough because the number is only a hint for sizing and guards no other
        // data. A stale value, or one left by another player's save, costs some growth or some
        // unused room.
        const std::size_t last = lastSaveBytes.load(std::memory_order_relaxed);
        // The margin is a sixteenth: after a save of 160000 bytes, room for 170000 is made. With
        // no previous save the floor of 65536 wins.
        w.Reserve(std::max(MinReserve, last + last / 16));
        w.BeginObject();
        Text("Guid", p.Guid);
        Text("CurrentLocationId", p.CurrentLocationId);
        w.Key("Wallet");
        w.BeginObject();
        w.Key("resources");
        // Items adds its own object with an "items" array, so the amounts end up under Wallet,
        // resources, items, the same three levels that ReadPlayer opens.
        Items(p.Wallet.resources);
        w.EndObject();
        w.Key("Locations");
        w.BeginArray();
        // A null pointer still produces an object, so the count and order of the locations survive
        // the round trip.
        for (const auto& location : p.Locations) LocationObject(location.get());
        w.EndArray();
        w.Key("Multipliers");
        MultipliersObject(p.Multipliers);
        w.Key("Quests");
        w.BeginArray();
        for (const auto& q : p.Quests) {
            w.BeginObject();
            Text("Id", q.Id);
            Number("Base", q.Base);
            Number("Value", q.Value);
            Flag("IsCompleted", q.IsCompleted);
            Flag("IsCollected", q.IsCollected);
            w.EndObject();
        }
        w.EndArray();
        w.Key("Timers");
        w.BeginArray();
        for (const auto& timer : p.Timers) TimerObject(timer.get());
        w.EndArray();
        Whole("FirstSaveTimestamp", p.FirstSaveTimestamp);
        Whole("LastSaveTimestamp", p.LastSaveTimestamp);
        Whole("LastAdsX2TimerTarget", p.LastAdsX2TimerTarget);
        Whole("LastAdsX2TimerActivated", p.LastAdsX2TimerActivated);
        Whole("LastGoldCollectedTime", p.LastGoldCollectedTime);
        Flag("AdsX2GiftCollected", p.AdsX2GiftCollected);
        w.Key("RowInfos");
        w.BeginArray();
        for (const auto& row : p.RowInfos) RowObject(row);
        w.EndArray();
        Whole("DeepAmount", p.DeepAmount);
        w.Key("Stats");
        w.BeginArray();
        for (const auto& s : p.Stats) {
            w.BeginObject();
            Text("Type", s.Type);
            Number("Count", s.Count);
            w.EndObject();
        }
        w.EndArray();
        Flag("IsCastleOpened", p.IsCastleOpened);
        Flag("IsMineOpened", p.IsMineOpened);
        Flag("IsLootOpened", p.IsLootOpened);
        Flag("AreTutorialsBypass", p.AreTutorialsBypass);
        w.EndObject();
        // Has to come before Take, which sets the used length back to 0. Text() covers only the
        // bytes written, not the spare room behind them.
        lastSaveBytes.store(w.Text().size(), std::memory_order_relaxed);
        return w.Take();
    }

  private:
    void Text(const char* key, std::string_view value) {
        w.Key(key);
        w.String(value);
    }
    // A string that is none is written as "".
    void OptionalText(const char* key, const std::optional<std::string>& value) {
        // Both branches are made string views so the stored text is not copied just to be written.
        Text(key, value ? std::string_view(*value) : std::string_view());
    }
    // Whole amounts are written with a fraction, 3 as "3.0", and the decoder takes either form. An
    // infinity or NaN is replaced inside Float, so the value read back may differ from the one in
    // memory.
    void Number(const char* key, float value) {
        w.Key(key);
        w.Float(value);
    }
    // Narrower integers widen to 64 bits here without loss; the decoder checks the range again
    // when it narrows them.
    void Whole(const char* key, std::int64_t value) {
        w.Key(key);
        w.Int(value);
    }
    void Flag(const char* key, bool value) {
        w.Key(key);
        w.Bool(value);
    }

    // Shared by the player's resources, the location wallets and the building upgrades, so a
    // change of form here affects all three and must be matched in ReadItems.
    void Items(const KeyValueList& list) {
        w.BeginObject();
        w.Key("items");
        w.BeginArray();
        for (const auto& item : list.items) {
            w.BeginObject();
            Text("Type", item.Type);
            Number("Value", item.Value);
            OptionalText("StringValue", item.StringValue);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }

    void MultipliersObject(const Multipliers& registry) {
        w.BeginObject();
        w.Key("List");
        w.BeginArray();
        for (const auto& m : registry.List) {
            w.BeginObject();
            Text("Target", m.Target);
            OptionalText("FilterTarget", m.FilterTarget);
            OptionalText("Variable", m.Variable);
            Flag("ExactTarget", m.ExactTarget);
            Text("Source", m.Source);
            Number("Value", m.Value);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }

    // A record that is none is written with its default values, so it reads back as one.
    void BuildingObject(const Building* building) {
        // Built once, on first use, and shared from then on; it is const because each missing
        // building reads from the same object.
        static const Building empty;
        const Building& b = building ? *building : empty;
        w.BeginObject();
        Text("id", b.id);
        Whole("rank", b.rank);
        Whole("workers", b.workers);
        w.Key("upgrades");
        Items(b.upgrades);
        Number("TimerTarget", b.TimerTarget);
        Number("TimerValue", b.TimerValue);
        Number("buildTimerTarget", b.buildTimerTarget);
        Number("BuildTimerValue", b.BuildTimerValue);
        w.EndObject();
    }

    void LocationObject(const Location* location) {
        static const Location empty;
        const Location& l = location ? *location : empty;
        w.BeginObject();
        Text("Id", l.Id);
        Whole("Level", l.Level);
        Flag("IsCompleted", l.IsCompleted);
        w.Key("Wallet");
        Items(l.Wallet);
        w.Key("Multipliers");
        MultipliersObject(l.Multipliers);
        w.Key("Slots");
        w.BeginArray();
        for (const auto& slot : l.Slots) {
            w.BeginObject();
            // A missing slot is written with an empty Id and a default building, so the slots
            // after it keep their positions.
            Text("Id", slot ? std::string_view(slot->Id) : std::string_view());
            w.Key("Building");
            BuildingObject(slot ? slot->Building.get() : nullptr);
            w.EndObject();
        }
        w.EndArray();
        Whole("LastSaveTime", l.LastSaveTime);
        Whole("LastGoldCollectedTime", l.LastGoldCollectedTime);
        w.EndObject();
    }

    void TimerObject(const Timer* timer) {
        static const Timer emptyTimer;
        static const TimerInfo emptyInfo;
        const Timer& t = timer ? *timer : emptyTimer;
        // Handled apart from the timer itself: a timer without info still gets an "Info" object of
        // defaults, and so has a TimerInfo of its own once read back.
        const TimerInfo& i = t.Info ? *t.Info : emptyInfo;
        w.BeginObject();
        Text("Id", t.Id);
        Number("Time", t.Time);
        Number("DurationScale", t.DurationScale);
        w.Key("Info");
        w.BeginObject();
        Text("Id", i.Id);
        Number("MaxOfflineTime", i.MaxOfflineTime);
        Flag("AutoCreate", i.AutoCreate);
        Flag("IsRepeating", i.IsRepeating);
        Number("Duration", i.Duration);
        // The callback is saved as the names of the operations it runs.
        w.Key("Callback");
        w.BeginObject();
        w.Key("Actions");
        w.BeginArray();
        // Plain strings, the only kind of entry ReadTimerInfo takes from this array.
        for (const auto& action : i.Callback) w.String(action);
        w.EndArray();
        w.EndObject();
        w.EndObject();
        w.EndObject();
    }

    void RowObject(const RowInfo& row) {
        w.BeginObject();
        Whole("RowId", row.RowId);
        w.Key("CelIInfos");
        w.BeginArray();
        for (const auto& cell : row.CelIInfos) {
            w.BeginObject();
            Whole("RowId", cell.RowId);
            Whole("ColumnId", cell.ColumnId);
            // The three enums are stored by number, so renumbering their enumerators would change
            // what existing saves mean. ReadEnum accepts 0 up to a fixed last value for each.
            Whole("CellStateType", static_cast<std::int32_t>(cell.CellStateType));
            Whole("CellMaterialType", static_cast<std::int32_t>(cell.CellMaterialType));
            Whole("CellBonusType", static_cast<std::int32_t>(cell.CellBonusType));
            Whole("Damage", cell.Damage);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }

    // Holds the text, the pending comma and the cache of float texts for one save.
    JsonWriter w;
};

}  // namespace

std::string EncodePlayer(const Player& player) {
    // One PlayerWriter serves one save: the new object starts with no comma pending, whereas after
    // a finished save that flag is still set and Take does not clear it.
    return PlayerWriter().Write(player);
}

SaveJson PlayerToJson(const Player& player) {
    // Parses the text just written instead of building the document separately, so the two forms
    // cannot drift apart. The ordered JSON type keeps the members in the order they were written.
    return SaveJson::parse(EncodePlayer(player));
}

}  // namespace cv
