/*
 * Cross-checks a balance that has already been read and reports what it finds to the context,
 * without changing the balance. The checker first gathers the villages and the castle into one
 * list with their file paths, then checks ids, slots, buildings, quests and timers in turn. The
 * slot pass must come before the building pass, because it records where each building stands and
 * "this" in a requirement path is resolved from that record. Blank ids and unresolved buildings
 * are passed over, since reading has reported them. A finding does not stop the run, so one pass
 * can report many.
 */
#include "economy/data/balance_checks.h"

#include <map>
#include <string>
#include <vector>

#include "economy/data/balance_names.h"

namespace cv {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The separator goes before a name only once the text is no longer empty, so "a" and "b" give "a,
// b" with nothing trailing.
template <std::size_t N>
std::string JoinNames(const std::array<std::string_view, N>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// One location with the path it was read from.
struct LocationEntry {
    // Borrowed from the balance, which must outlive the entry.
    const LocationInfo* Info;
    std::string Path;
};

// Where a building record stands.
struct Placement {
    // Describes the first slot found for a record. Both pointers lead into the balance, so its
    // slot lists must not change while the checks run.
    const LocationInfo* Location;
    const LocationSlotInfo* Slot;
    std::string SlotPath;
};

// Built for one run over one balance: the list and the map it fills are not cleared between runs.
class BalanceChecker {
  public:
    // A null location is left out, but the others keep their own index in the path, so messages
    // still point at the right element of the file.
    BalanceChecker(const Balance& balance, const DataFileContext& context)
        : balance(balance), context(context) {
        for (std::size_t i = 0; i < balance.Locations.size(); ++i) {
            if (balance.Locations[i])
                locations.push_back({balance.Locations[i].get(), IndexPath("Locations", i)});
        }
        // The castle goes last. It therefore shares the id and slot checks with the villages, and
        // if a village has the same id, the castle is the one reported as the duplicate.
        if (balance.Castle) locations.push_back({balance.Castle.get(), "Castle"});
    }

    void Run() {
        CheckCastle();
        CheckLocationIds();
        for (const auto& entry : locations) CheckSlots(entry);
        // Dereferenced without a test, so the Buildings list must hold no null pointers; the
        // reader adds only records it has just created.
        for (const auto& building : balance.Buildings) CheckBuilding(*building);
        CheckQuests();
        CheckTimers();
    }

  private:
    // The comparison is exact, so "Castle" with a capital is an error. A balance without a castle
    // passes here.
    void CheckCastle() {
        if (balance.Castle && !IsBlank(balance.Castle->Id) && balance.Castle->Id != "castle") {
            context.Error("Castle.Id",
                          "the castle's Id must be \"castle\", got " + Quoted(balance.Castle->Id));
        }
    }

    void CheckLocationIds() {
        std::map<std::string, std::string, std::less<>> seen;  // id -> path of its first definition
        for (const auto& entry : locations) {
            if (IsBlank(entry.Info->Id)) continue;  // reported when read
            const std::string path = FieldPath(entry.Path, "Id");
            // emplace leaves an existing entry alone, so found->second is still the path of the
            // first definition. With three equal ids, the second and the third are both reported
            // against the first.
            const auto [found, added] = seen.emplace(entry.Info->Id, path);
            if (!added)
                context.Error(
                    path, "duplicate village id " + Quoted(entry.Info->Id) + " (also " + found->second + ")");
        }
    }

    // The set of seen ids is made anew for each location, so two villages may use the same slot id
    // but one village may not use it twice.
    void CheckSlots(const LocationEntry& entry) {
        std::map<std::string, std::string, std::less<>> seen;
        for (std::size_t i = 0; i < entry.Info->Slots.size(); ++i) {
            const LocationSlotInfo& slot = entry.Info->Slots[i];
            const std::string slotPath = IndexPath(FieldPath(entry.Path, "Slots"), i);
            if (!IsBlank(slot.Id)) {
                const auto [found, added] = seen.emplace(slot.Id, FieldPath(slotPath, "Id"));
                if (!added) {
                    context.Error(FieldPath(slotPath, "Id"), "duplicate slot id " + Quoted(slot.Id) + " in " +
                                                                 Quoted(entry.Info->Id) + " (also " +
                                                                 found->second + ")");
                }
            }
            if (slot.BuildingInfo == nullptr) continue;  // undefined building, reported when read
            CheckSinglePlacement(entry, slot, slotPath);
            // Each name in the slot's own upgrade list must be the id of an upgrade of the
            // building that stands there, or the entry would refer to nothing.
            for (const auto& item : slot.Upgrades) {
                if (FindUpgrade(*slot.BuildingInfo, item.Type) == nullptr) {
                    context.Error(FieldPath(FieldPath(slotPath, "Upgrades"), item.Type),
                                  "undefined upgrade " + Quoted(item.Type) + " of building " +
                                      Quoted(slot.BuildingInfo->Id()));
                }
            }
        }
    }

    // The simulation keeps one behaviour object per building record and binds it to one slot;
    // a record on two slots would run the second slot through the first one's behaviour.
    void CheckSinglePlacement(const LocationEntry& entry, const LocationSlotInfo& slot,
                              const std::string& slotPath) {
        // The key is the record's address. The first slot keeps the entry, so each later slot with
        // the same building is reported against that first one, even across villages.
        const auto [found, added] =
            placements.emplace(slot.BuildingInfo, Placement{entry.Info, &slot, slotPath});
        if (added) return;
        const Placement& first = found->second;
        context.Error(
            FieldPath(slotPath, "BuildingInfo"),
            "building " + Quoted(slot.BuildingInfo->Id()) + " already stands on slot " +
                Quoted(first.Slot->Id) + " of " + Quoted(first.Location->Id) + " (" + first.SlotPath +
                "); a building record can stand on one slot only, give this slot a record of its own");
    }

    // Ids are compared exactly, capitals included. Callers that look up parts of a path pass
    // lower-case text.
    static const BuildingUpgradeInfo* FindUpgrade(const BuildingInfo& building, std::string_view id) {
        for (const auto& upgrade : building.Upgrades) {
            if (upgrade.Id == id) return &upgrade;
        }
        return nullptr;
    }

    // Searches the castle too, so quests and requirement paths can name it like a village.
    const LocationInfo* FindLocation(std::string_view id) const {
        for (const auto& entry : locations) {
            if (entry.Info->Id == id) return entry.Info;
        }
        return nullptr;
    }

    static const LocationSlotInfo* FindSlot(const LocationInfo& location, std::string_view id) {
        for (const auto& slot : location.Slots) {
            if (slot.Id == id) return &slot;
        }
        return nullptr;
    }

    // Buildings are named by id in the path because they are members of an object in the file,
    // while upgrades stand in an array and are named by index.
    void CheckBuilding(const BuildingInfo& building) {
        const std::string path = FieldPath("Buildings", building.Id());
        std::map<std::string, std::string, std::less<>> seen;
        for (std::size_t i = 0; i < building.Upgrades.size(); ++i) {
            const BuildingUpgradeInfo& upgrade = building.Upgrades[i];
            const std::string upgradePath = IndexPath(FieldPath(path, "Upgrades"), i);
            if (!IsBlank(upgrade.Id)) {
                const auto [found, added] = seen.emplace(upgrade.Id, FieldPath(upgradePath, "Id"));
                if (!added) {
                    context.Error(FieldPath(upgradePath, "Id"), "duplicate upgrade id " + Quoted(upgrade.Id) +
                                                                    " (also " + found->second + ")");
                }
            }
            for (const auto& item : upgrade.DependsOn) {
                CheckRequirementPath(building, item.Type,
                                     FieldPath(FieldPath(upgradePath, "DependsOn"), item.Type));
            }
        }
        // Only this behaviour has its variable lists compared; for other buildings these names
        // carry no such rule here.
        if (building.LogicId == "MultiplierBuildingLogic") CheckMultiplierLists(building, path);
    }

    // A requirement path that names nothing holds the upgrade back for ever, so it is an error.
    // Paths are read in lower case: "this" or a village id, a slot id, then "rank" or an upgrade.
    void CheckRequirementPath(const BuildingInfo& building, std::string_view key, const std::string& path) {
        // Splits the key at each slash, then trims and lowers every part: " This/Farm /rank"
        // becomes "this", "farm", "rank". Two slashes in a row leave a blank part, which the tests
        // below report when it is one of the first three.
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t slash = key.find('/', start);
            // For the last part slash is npos, and npos - start is still at least as long as the
            // rest of the key, so substr takes everything that remains.
            parts.push_back(ToLowerInvariant(TrimView(key.substr(start, slash - start))));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        // parts[0] exists even for an empty key, because the loop adds a part before it can leave.
        if (parts[0].empty()) {
            context.Error(
                path, "the path names no village (expected \"this/slot/rank\" or \"village/slot/upgrade\")");
            return;
        }
        if (parts.size() < 2 || parts[1].empty()) {
            context.Error(path, "the path names no slot, so the requirement can never be met");
            return;
        }
        const LocationInfo* location = nullptr;
        // "this" means the village where the building that owns the upgrade stands, taken from the
        // placements the slot pass recorded.
        if (parts[0] == "this") {
            const auto placed = placements.find(&building);
            if (placed == placements.end())
                return;  // the building stands nowhere: nothing to resolve against
            location = placed->second.Location;
        } else {
            // The part is already in lower case but the id is compared as written, so a village
            // whose id has capitals cannot be reached by a path, however the path spells it.
            location = FindLocation(parts[0]);
            if (location == nullptr) {
                context.Error(path,
                              "undefined village " + Quoted(parts[0]) + " (paths are read in lower case)");
                return;
            }
        }
        // Slot ids follow the same rule: only an id written in lower case can match.
        const LocationSlotInfo* slot = FindSlot(*location, parts[1]);
        if (slot == nullptr) {
            context.Error(path, "no slot " + Quoted(parts[1]) + " in " + Quoted(location->Id) +
                                    " (paths are read in lower case)");
            return;
        }
        // Two parts or "rank" need nothing beyond the slot itself. A slot with an undefined
        // building has no upgrades to search and was reported before. Parts after the third are
        // not examined.
        if (parts.size() < 3 || parts[2] == "rank" || slot->BuildingInfo == nullptr) return;
        if (parts[2].empty()) {
            context.Error(path, "the path's third part is blank, so the requirement can never be met");
        } else if (FindUpgrade(*slot->BuildingInfo, parts[2]) == nullptr) {
            context.Error(path, "no upgrade " + Quoted(parts[2]) + " on building " +
                                    Quoted(slot->BuildingInfo->Id()) + " of slot " + Quoted(slot->Id) +
                                    " (expected \"rank\" or an upgrade id)");
        }
    }

    // The lists of a multiplier building must line up, or it grants nothing at all.
    void CheckMultiplierLists(const BuildingInfo& building, const std::string& path) {
        // Counts the non-empty pieces between bars, so "a||b|" gives 2. A piece made of spaces
        // still counts, as nothing is trimmed, and a variable without text gives 0.
        auto count = [&](std::string_view name) {
            std::size_t entries = 0;
            const auto text = building.Variables.GetString(name);
            if (!text) return entries;
            std::size_t start = 0;
            while (start <= text->size()) {
                const std::size_t bar = text->find('|', start);
                const std::size_t end = bar == std::string::npos ? text->size() : bar;
                if (end > start) ++entries;
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            return entries;
        };
        const std::size_t targets = count("target");
        const std::size_t variables = count("variable");
        const std::size_t sources = count("source");
        // Comparing both other counts with targets is enough to prove all three equal. Three empty
        // lists are equal too, so zero needs its own test.
        if (targets == 0 || targets != variables || targets != sources) {
            context.Warning(
                FieldPath(path, "Variables"),
                "a multiplier building needs \"target\", \"variable\" and \"source\" with the same number of "
                "entries; it has " +
                    std::to_string(targets) + ", " + std::to_string(variables) + " and " +
                    std::to_string(sources) + ", so it grants nothing");
        }
    }

    // The location stays null for a blank or undefined village. The key checks still run then, but
    // they stop before looking up a slot.
    void CheckQuests() {
        std::map<std::string, std::string, std::less<>> seen;
        for (std::size_t i = 0; i < balance.Quests.size(); ++i) {
            const QuestInfo& quest = balance.Quests[i];
            const std::string path = IndexPath("Quests", i);
            if (!IsBlank(quest.Id)) {
                const auto [found, added] = seen.emplace(quest.Id, FieldPath(path, "Id"));
                if (!added) {
                    context.Error(FieldPath(path, "Id"),
                                  "duplicate quest id " + Quoted(quest.Id) + " (also " + found->second + ")");
                }
            }
            const LocationInfo* location = nullptr;
            if (!IsBlank(quest.LocationId)) {
                location = FindLocation(quest.LocationId);
                if (location == nullptr)
                    context.Error(FieldPath(path, "LocationId"),
                                  "undefined village " + Quoted(quest.LocationId));
            }
            // A blank type was reported when the quest was read; passing it on would add a second
            // message about an unknown type.
            if (!IsBlank(quest.Type)) CheckQuestKeys(quest, path, location);
        }
    }

    // The quest's type decides what its keys must hold: counter quests need a name in the first
    // key, slot quests a slot id, and "upgrade" quests an upgrade id as well. Only slot quests go
    // on to be resolved against the village.
    void CheckQuestKeys(const QuestInfo& quest, const std::string& path, const LocationInfo* location) {
        const std::string keysPath = FieldPath(path, "Keys");
        // The size is tested before the element is read, so a short key list counts as a missing
        // key.
        auto hasKey = [&](std::size_t i) { return quest.Keys.size() > i && !IsBlank(quest.Keys[i]); };
        if (IsOneOf(CounterQuestTypes, quest.Type)) {
            if (!hasKey(0))
                context.Error(keysPath, "a " + Quoted(quest.Type) + " quest needs a counter name in Keys[0]");
            return;
        }
        // No key is demanded of worker quests, so there is nothing further to check.
        if (IsOneOf(WorkerQuestTypes, quest.Type)) return;
        if (!IsOneOf(SlotQuestTypes, quest.Type)) {
            context.Error(FieldPath(path, "Type"), "unknown quest type " + Quoted(quest.Type) +
                                                       " (known types: " + JoinNames(CounterQuestTypes) +
                                                       ", " + JoinNames(SlotQuestTypes) + ", " +
                                                       JoinNames(WorkerQuestTypes) + ")");
            return;
        }
        const bool isUpgrade = quest.Type == "upgrade";
        if (!hasKey(0) || (isUpgrade && !hasKey(1))) {
            context.Error(keysPath,
                          isUpgrade
                              ? "an \"upgrade\" quest needs a slot id in Keys[0] and an upgrade id in Keys[1]"
                              : "a " + Quoted(quest.Type) + " quest needs a slot id in Keys[0]");
            return;
        }
        // Without a village there is no slot list to search; the LocationId was already reported.
        if (location == nullptr) return;
        const LocationSlotInfo* slot = FindSlot(*location, quest.Keys[0]);
        if (slot == nullptr) {
            context.Error(IndexPath(keysPath, 0),
                          "no slot " + Quoted(quest.Keys[0]) + " in " + Quoted(location->Id));
            return;
        }
        // Keys[1] can be read here because an "upgrade" quest without it has returned above. A
        // slot whose building is undefined is passed over, as it has no upgrade list.
        if (isUpgrade && slot->BuildingInfo != nullptr &&
            FindUpgrade(*slot->BuildingInfo, quest.Keys[1]) == nullptr) {
            context.Error(IndexPath(keysPath, 1), "no upgrade " + Quoted(quest.Keys[1]) + " on building " +
                                                      Quoted(slot->BuildingInfo->Id()) + " of slot " +
                                                      Quoted(slot->Id));
        }
    }

    // Timer entries are dereferenced without a test, so the list must hold no null pointers.
    // ReadTimer returns an object even for an unreadable element.
    void CheckTimers() {
        std::map<std::string, std::string, std::less<>> seen;
        for (std::size_t i = 0; i < balance.Timers.size(); ++i) {
            const TimerInfo& timer = *balance.Timers[i];
            const std::string path = IndexPath("Timers", i);
            if (!IsBlank(timer.Id)) {
                const auto [found, added] = seen.emplace(timer.Id, FieldPath(path, "Id"));
                if (!added) {
                    context.Error(FieldPath(path, "Id"),
                                  "duplicate timer id " + Quoted(timer.Id) + " (also " + found->second + ")");
                }
            }
            for (std::size_t k = 0; k < timer.Callback.size(); ++k) {
                // Every callback of a timer is checked, so one unknown name does not hide the
                // next. The match is exact, capitals included.
                if (!IsOneOf(TimerCallbackNames, timer.Callback[k])) {
                    context.Error(IndexPath(FieldPath(path, "Callback"), k),
                                  "unknown callback " + Quoted(timer.Callback[k]) +
                                      " (known: " + JoinNames(TimerCallbackNames) + ")");
                }
            }
        }
    }

    // Held by reference, like the context below, so both must outlive the checker.
    const Balance& balance;
    const DataFileContext& context;
    std::vector<LocationEntry> locations;
    // Filled by CheckSinglePlacement and read by CheckRequirementPath. A building missing from the
    // map stands on no slot.
    std::map<const BuildingInfo*, Placement> placements;
};

}  // namespace

// The checker lives only for this call, so none of its borrowed pointers are kept afterwards.
void CheckBalance(const Balance& balance, const DataFileContext& context) {
    BalanceChecker(balance, context).Run();
}

}  // namespace cv
