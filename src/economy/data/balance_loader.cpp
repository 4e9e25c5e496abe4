/*
 * Turns the JSON text of a balance into linked records, or into diagnostics when it cannot be
 * used. LoadBalance parses the text, lets BalanceReader build the records, runs the cross-record
 * checks over them and hands the balance out only if no error was recorded. One context carries
 * every message from all three steps into the same result. Each record is read in the same way:
 * stop if the node is not an object, read the fields, then warn about unknown keys. A bad field
 * does not end the reading, so one load can report many problems.
 */
#include "economy/data/balance_loader.h"

#include <map>
#include <string>

#include "economy/data/balance_checks.h"
#include "economy/data/balance_names.h"
#include "economy/data/json_document.h"
#include "economy/data/json_fields.h"

namespace cv {

namespace {

// Zero takes the plural: 0 gives "0 values", 1 gives "1 value".
std::string CountText(std::size_t count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// Keeps the building index between reading the buildings and reading the slots, so one reader
// serves one balance.
class BalanceReader {
  public:
    explicit BalanceReader(const DataFileContext& context) : context(context) {}

    // The result is never null. For a root that is not an object it is an empty balance, which the
    // later checks can still walk through.
    std::unique_ptr<Balance> Read(const Json& root) {
        auto balance = std::make_unique<Balance>();
        JsonObjectReader reader(context, root, "");
        if (!reader.IsObject()) return balance;

        reader.Read("Globals", balance->Globals, ValueListKind::NumbersAndTexts);
        // Buildings first whatever the member order: slots refer to them by id.
        if (const Json* buildings = reader.Member("Buildings")) ReadBuildings(*buildings, *balance);

        // Has its own array test instead of using ForEachElement, because here an empty array is
        // an error as well.
        if (const Json* locations = reader.Member("Locations", true)) {
            if (!locations->is_array()) {
                context.Error("Locations", "expected an array of villages, got " + DescribeJson(*locations));
            } else if (locations->empty()) {
                context.Error("Locations",
                              "no villages; at least one is needed (a new player starts in the first)");
            } else {
                for (std::size_t i = 0; i < locations->size(); ++i) {
                    balance->Locations.push_back(ReadLocation((*locations)[i], IndexPath("Locations", i)));
                }
            }
        }
        // The castle is read exactly like a village, only under its own path. Without the member
        // balance->Castle stays null, which the checks allow for.
        if (const Json* castle = reader.Member("Castle", true)) {
            balance->Castle = ReadLocation(*castle, "Castle");
        }
        // Quests and timers may be left out; their lists are then empty.
        if (const Json* quests = reader.Member("Quests")) {
            ForEachElement(*quests, "Quests", "quests", [&](const Json& item, const std::string& path) {
                balance->Quests.push_back(ReadQuest(item, path));
            });
        }
        if (const Json* timers = reader.Member("Timers")) {
            ForEachElement(*timers, "Timers", "timers", [&](const Json& item, const std::string& path) {
                balance->Timers.push_back(ReadTimer(item, path));
            });
        }
        // Comes after every known member has been asked for, so that only names this reader does
        // not use are left to warn about.
        reader.WarnUnknownKeys();
        return balance;
    }

  private:
    // A value of the wrong kind is reported once and fn is never called, so the caller's list
    // stays empty. Otherwise fn gets each element with its indexed path, in file order.
    template <typename Fn>
    void ForEachElement(const Json& array, const std::string& path, std::string_view what, Fn&& fn) {
        if (!array.is_array()) {
            context.Error(path, "expected an array of " + std::string(what) + ", got " + DescribeJson(array));
            return;
        }
        for (std::size_t i = 0; i < array.size(); ++i) fn(array[i], IndexPath(path, i));
    }

    // An identifier: present, a text, not blank.
    void ReadId(JsonObjectReader& reader, std::string_view key, std::string& out) {
        // The blank test runs only after a successful read, so a missing or mistyped id does not
        // get a second message.
        if (reader.Read(key, out, true) && IsBlank(out))
            context.Error(reader.PathOf(key), "must not be blank");
    }

    // Names are looked up in lower case (variables by the building rules), so a name with
    // capitals would never be found.
    void WarnIfNotLowerCase(const std::string& path, const std::string& name) {
        // This is only a warning: the name is kept as written, not lowered.
        if (ToLowerInvariant(name) != name) {
            context.Warning(path, "\"" + name +
                                      "\" is looked up in lower case and will never be found; write \"" +
                                      ToLowerInvariant(name) + "\"");
        }
    }

    // Values belong to variables by position, so unequal counts would leave a name without a
    // number or a number without a name. The message reads like "3 values for 2 variables".
    void CheckValueCount(const std::string& path, std::size_t values, std::size_t variables) {
        if (values == variables) return;
        context.Error(path, CountText(values, "value", "values") + " for " +
                                CountText(variables, "variable", "variables"));
    }

    // Records are members of an object, so a building's id is its member name and not a field
    // inside the record.
    void ReadBuildings(const Json& buildings, Balance& balance) {
        if (!buildings.is_object()) {
            context.Error("Buildings",
                          "expected an object of building records by id, got " + DescribeJson(buildings));
            return;
        }
        for (const auto& [id, record] : buildings.items()) {
            const std::string path = FieldPath("Buildings", id);
            // A blank id drops the whole record: it gets no place in the balance, and its fields
            // are not read.
            if (IsBlank(id)) {
                context.Error(path, "building id must not be blank");
                continue;
            }
            auto info = std::make_unique<BuildingInfo>();
            info->name = id;
            ReadBuilding(record, path, *info);
            // The raw pointer stays valid after the move below, since moving a unique_ptr does not
            // move the record. The building is entered even if some of its fields were bad, so its
            // slots are not also reported as having an undefined building.
            buildingsById.emplace(id, info.get());
            balance.Buildings.push_back(std::move(info));
        }
    }

    void ReadBuilding(const Json& node, const std::string& path, BuildingInfo& info) {
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return;
        // An unknown behaviour name is a warning and the building is still loaded. A missing or
        // blank name passes without a message.
        if (reader.Read("LogicId", info.LogicId) && !IsBlank(info.LogicId) &&
            !IsOneOf(BehaviourNames, info.LogicId)) {
            std::string names;
            for (const auto& name : BehaviourNames) names += (names.empty() ? "" : ", ") + std::string(name);
            context.Warning(reader.PathOf("LogicId"),
                            "\"" + info.LogicId +
                                "\" is not a behaviour name, so the building will do "
                                "nothing (behaviours: " +
                                names + ")");
        }
        reader.Read("WorkerRequired", info.WorkerRequired, 0);
        // The names inside the list are examined only when the list itself could be read.
        if (reader.Read("Variables", info.Variables, ValueListKind::NumbersAndTexts)) {
            for (const auto& item : info.Variables) {
                WarnIfNotLowerCase(FieldPath(reader.PathOf("Variables"), item.Type), item.Type);
            }
        }
        if (const Json* ranks = reader.Member("Ranks")) {
            ForEachElement(*ranks, reader.PathOf("Ranks"), "ranks",
                           [&](const Json& item, const std::string& itemPath) {
                               info.Ranks.push_back(ReadRank(item, itemPath));
                           });
        }
        if (const Json* upgrades = reader.Member("Upgrades")) {
            ForEachElement(*upgrades, reader.PathOf("Upgrades"), "upgrades",
                           [&](const Json& item, const std::string& itemPath) {
                               info.Upgrades.push_back(ReadUpgrade(item, itemPath));
                           });
        }
        reader.WarnUnknownKeys();
    }

    // False when the names were present but unreadable (already reported).
    bool ReadVariableNames(JsonObjectReader& reader, std::vector<std::string>& names) {
        // An absent member counts as success with no names, while one that is present but
        // unreadable gives false. ReadValues needs the difference to avoid counting against a list
        // that was never filled.
        if (!reader.Read("Variables", names)) return reader.Member("Variables") == nullptr;
        for (std::size_t i = 0; i < names.size(); ++i) {
            WarnIfNotLowerCase(IndexPath(reader.PathOf("Variables"), i), names[i]);
        }
        return true;
    }

    // Values parallel to the variable names; checked only when both could be read.
    void ReadValues(JsonObjectReader& reader, std::vector<float>& values, bool namesRead, std::size_t names) {
        // Absent values count as an empty list that was read, so two names without any values are
        // reported as "0 values for 2 variables". Values that could not be read are left out of
        // the count, since they have their own message.
        const bool valuesRead = reader.Read("Values", values) || reader.Member("Values") == nullptr;
        if (namesRead && valuesRead) CheckValueCount(reader.PathOf("Values"), values.size(), names);
    }

    // An element that is not an object still yields a default rank, and the caller adds it. List
    // positions therefore stay equal to the indexes in the file, which later messages rely on.
    BuildingRankInfo ReadRank(const Json& node, const std::string& path) {
        BuildingRankInfo rank;
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return rank;
        // Fetched as a required member: the rank number is what entries are looked up by, so a
        // record without one must not pass silently.
        if (const Json* value = reader.Member("Rank", true))
            ReadJsonInt(context, *value, reader.PathOf("Rank"), rank.Rank, 0);
        reader.Read("Price", rank.Price);
        reader.Read("MaxWorkers", rank.MaxWorkers, 0);
        reader.Read("LocationLevel", rank.LocationLevel, 0);
        const bool namesRead = ReadVariableNames(reader, rank.Variables);
        ReadValues(reader, rank.Values, namesRead, rank.Variables.size());
        reader.WarnUnknownKeys();
        return rank;
    }

    BuildingUpgradeInfo ReadUpgrade(const Json& node, const std::string& path) {
        BuildingUpgradeInfo upgrade;
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return upgrade;
        ReadId(reader, "Id", upgrade.Id);
        reader.Read("IsMain", upgrade.IsMain);
        reader.Read("DependsOn", upgrade.DependsOn, ValueListKind::Numbers);
        // The names must be read before the levels, because every level's values are counted
        // against them.
        const bool namesRead = ReadVariableNames(reader, upgrade.Variables);
        reader.Read("AbsoluteValue", upgrade.AbsoluteValue);
        if (const Json* levels = reader.Member("Levels")) {
            ForEachElement(*levels, reader.PathOf("Levels"), "levels",
                           [&](const Json& item, const std::string& itemPath) {
                               upgrade.Levels.push_back(
                                   ReadUpgradeLevel(item, itemPath, namesRead, upgrade.Variables.size()));
                           });
        }
        reader.WarnUnknownKeys();
        return upgrade;
    }

    // A level holds only values; the names belong to the upgrade above it. That is why the outcome
    // and the number of names are handed in.
    BuildingUpgradeInfoLevel ReadUpgradeLevel(const Json& node, const std::string& path, bool namesRead,
                                              std::size_t variables) {
        BuildingUpgradeInfoLevel level;
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return level;
        reader.Read("RankRequired", level.RankRequired, 0);
        reader.Read("Price", level.Price);
        ReadValues(reader, level.Values, namesRead, variables);
        reader.WarnUnknownKeys();
        return level;
    }

    // Serves both villages and the castle. The result is never null, so callers can store it
    // without a test even when the node was not an object.
    std::unique_ptr<LocationInfo> ReadLocation(const Json& node, const std::string& path) {
        auto location = std::make_unique<LocationInfo>();
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return location;
        ReadId(reader, "Id", location->Id);
        reader.Read("Resources", location->Resources);
        reader.Read("GoldPerDay", location->GoldPerDay, 0);
        reader.Read("NewContent", location->NewContent);
        if (const Json* slots = reader.Member("Slots")) {
            ForEachElement(*slots, reader.PathOf("Slots"), "slots",
                           [&](const Json& item, const std::string& itemPath) {
                               location->Slots.push_back(ReadSlot(item, itemPath));
                           });
        }
        reader.WarnUnknownKeys();
        return location;
    }

    // The slot's BuildingInfo stays unset when the id is missing, unreadable or undefined, and the
    // later checks pass over such a slot's building.
    LocationSlotInfo ReadSlot(const Json& node, const std::string& path) {
        LocationSlotInfo slot;
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return slot;
        ReadId(reader, "Id", slot.Id);
        std::string buildingId;
        if (reader.Read("BuildingInfo", buildingId, true)) {
            // The id must match a building's member name exactly, capitals included.
            const auto found = buildingsById.find(buildingId);
            if (found == buildingsById.end()) {
                context.Error(reader.PathOf("BuildingInfo"), "undefined building \"" + buildingId + "\"");
            } else {
                // A link, not ownership: the record belongs to balance.Buildings and must live as
                // long as the slot is used.
                slot.BuildingInfo = found->second;
            }
        }
        reader.Read("Rank", slot.Rank, 0);
        reader.Read("Upgrades", slot.Upgrades, ValueListKind::Numbers);
        reader.Read("Workers", slot.Workers, 0);
        reader.WarnUnknownKeys();
        return slot;
    }

    // Only the shape of a quest is checked here. Whether its type, village and keys mean anything
    // is decided once all records are read.
    QuestInfo ReadQuest(const Json& node, const std::string& path) {
        QuestInfo quest;
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return quest;
        ReadId(reader, "Id", quest.Id);
        ReadId(reader, "LocationId", quest.LocationId);
        reader.Read("LocationLevel", quest.LocationLevel, 0);
        reader.Read("Reward", quest.Reward, ValueListKind::Numbers);
        ReadId(reader, "Type", quest.Type);
        reader.Read("Keys", quest.Keys);
        reader.Read("Values", quest.Values);
        reader.WarnUnknownKeys();
        return quest;
    }

    // Filled through a pointer to a mutable timer and returned as a pointer to const, so holders
    // of the result cannot change it.
    std::shared_ptr<const TimerInfo> ReadTimer(const Json& node, const std::string& path) {
        auto timer = std::make_shared<TimerInfo>();
        JsonObjectReader reader(context, node, path);
        if (!reader.IsObject()) return timer;
        ReadId(reader, "Id", timer->Id);
        reader.Read("MaxOfflineTime", timer->MaxOfflineTime);
        reader.Read("AutoCreate", timer->AutoCreate);
        reader.Read("IsRepeating", timer->IsRepeating);
        // Each condition guards the next: a missing duration is not dereferenced, and one that
        // could not be read is not compared. Written as not greater than 0, the test reports 0 and
        // negative numbers and would catch NaN too; 0.5 passes.
        if (const Json* duration = reader.Member("Duration", true);
            duration && ReadJsonFloat(context, *duration, reader.PathOf("Duration"), timer->Duration) &&
            !(timer->Duration > 0.0f)) {
            // A run of no length would complete every frame and, repeating, never finish
            // catching up with the time the game was closed.
            context.Error(reader.PathOf("Duration"), "must be greater than 0 seconds");
        }
        reader.Read("Callback", timer->Callback);
        reader.WarnUnknownKeys();
        return timer;
    }

    const DataFileContext& context;
    // Non-owning pointers to the records in balance.Buildings. The transparent comparison allows
    // lookups with other string types without building a std::string.
    std::map<std::string, BuildingInfo*, std::less<>> buildingsById;
};

}  // namespace

// The result holds either a balance or the reasons why there is none; warnings may accompany a
// balance.
BalanceLoadResult LoadBalance(std::string_view jsonText, std::string_view fileName) {
    BalanceLoadResult result;
    // The context writes through a pointer into the local result, so it must not be used once the
    // function has returned.
    DataFileContext context{std::string(fileName), &result.Diagnostics};
    std::optional<Json> document = ParseJsonDocument(jsonText, context);
    // Text that cannot be parsed gives no document to read, so only the diagnostics go back.
    if (!document) return result;

    std::unique_ptr<Balance> balance = BalanceReader(context).Read(*document);
    // Runs even if reading has already found errors, so both kinds of problem show up in one load.
    CheckBalance(*balance, context);
    // On any error the balance is dropped when the function ends and result.Balance stays empty,
    // so callers never receive a partly valid one.
    if (!result.Diagnostics.HasErrors()) result.Balance = std::move(balance);
    return result;
}

}  // namespace cv
