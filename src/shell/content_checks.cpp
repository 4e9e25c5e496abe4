/*
 * Checks that names used by the balance have an icon, and a text in each shipped language.
 * IconUses and TextUses walk the balance and gather names into a UseList, which joins repeats into
 * one entry. CheckContentIcons and CheckContentTexts then look up each entry, in the icon map or
 * in a TableTexts built from the localisation table, and report one error per name together with
 * where it is used. Errors therefore come out in the order of the walk.
 */
#include "shell/content_checks.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "economy/data/balance_names.h"
#include "economy/key_value_list.h"
#include "localisation/text_case.h"

namespace cv {

namespace {

// Where the balance uses one name: the first place, and how many others there are.
struct Use {
    std::string What;
    std::string Path;
    std::size_t Others = 0;
};

// Names in the order the balance first uses them.
class UseList {
  public:
    void Add(std::string name, std::string_view what, std::string path) {
        if (name.empty()) return;
        // The index gets a copy of the name and the position its entry is about to take, which
        // leaves the name free to be moved below. Adding one name three times gives one entry with
        // Others at 2.
        const auto [found, added] = index.emplace(name, uses.size());
        if (!added) {
            ++uses[found->second].second.Others;
            return;
        }
        uses.push_back({std::move(name), Use{std::string(what), std::move(path)}});
    }

    auto begin() const { return uses.begin(); }
    auto end() const { return uses.end(); }

  private:
    // The vector keeps the order and the map finds a name's position in it. Entries are never
    // removed or reordered, so the positions stay valid.
    std::vector<std::pair<std::string, Use>> uses;
    std::map<std::string, std::size_t, std::less<>> index;
};

std::string WhereUsed(const Use& use, const ContentFiles& files) {
    std::string text = use.What + " used by " + files.Balance + " " + use.Path;
    if (use.Others == 1) text += " (and 1 more place)";
    if (use.Others > 1) text += " (and " + std::to_string(use.Others) + " more places)";
    return text;
}

// The key the icon map and the purse know a resource by; none for a name that is no resource.
std::optional<std::string> ResourceKeyOf(std::string_view name) {
    const std::string key = ToLowerInvariant(name);
    // Relies on the resource ids running without gaps from 0 to Explosives; an id placed after
    // that one would not be recognised as a resource.
    for (int id = 0; id <= static_cast<int>(ResourceId::Explosives); ++id) {
        if (Resource::Key(static_cast<ResourceId>(id)) == key) return key;
    }
    return std::nullopt;
}

// The building kind of a slot: the part of its id before the first "_".
std::string SlotKind(std::string_view slotId) {
    // "mine_2" gives "mine". Without a "_" find returns npos and the whole id is the kind; an id
    // that starts with "_" gives an empty kind.
    return std::string(slotId.substr(0, slotId.find('_')));
}

using LocationVisitor = std::function<void(const LocationInfo&, const std::string& path, bool isCastle)>;

// Empty entries are skipped but still counted, so the path shows the real position in the balance.
// The castle comes last.
void ForEachLocation(const Balance& balance, const LocationVisitor& visit) {
    for (std::size_t i = 0; i < balance.Locations.size(); ++i) {
        if (balance.Locations[i]) visit(*balance.Locations[i], IndexPath("Locations", i), false);
    }
    if (balance.Castle) visit(*balance.Castle, "Castle", true);
}

void AddResourceKeys(UseList& uses, const KeyValueList& list, const std::string& path) {
    for (const KeyValueItem& item : list) {
        // The name is lowercased for the lookup, while the path keeps the spelling of the balance
        // so that it can be found there.
        uses.Add(ToLowerInvariant(item.Type), "the resource", FieldPath(path, item.Type));
    }
}

void AddBuildingIcons(UseList& uses, const BuildingInfo& building) {
    const std::string path = FieldPath("Buildings", building.Id());
    for (const KeyValueItem& item : building.Variables) {
        const std::string name = ToLowerInvariant(item.Type);
        // Only these two variables name a resource, in any letter case; other variables, and those
        // without a text value, need no icon.
        if ((name == "resource" || name == "material") && item.StringValue) {
            uses.Add(ToLowerInvariant(*item.StringValue), "the resource",
                     FieldPath(FieldPath(path, "Variables"), item.Type));
        }
    }
    for (std::size_t r = 0; r < building.Ranks.size(); ++r) {
        AddResourceKeys(uses, building.Ranks[r].Price, FieldPath(IndexPath(FieldPath(path, "Ranks"), r), "Price"));
    }
    for (std::size_t u = 0; u < building.Upgrades.size(); ++u) {
        const BuildingUpgradeInfo& upgrade = building.Upgrades[u];
        const std::string upgradePath = IndexPath(FieldPath(path, "Upgrades"), u);
        // Unlike resource names, the upgrade id is taken as written, so its letter case must match
        // the icon map.
        uses.Add(upgrade.Id, "the upgrade", FieldPath(upgradePath, "Id"));
        for (std::size_t l = 0; l < upgrade.Levels.size(); ++l) {
            AddResourceKeys(uses, upgrade.Levels[l].Price,
                            FieldPath(IndexPath(FieldPath(upgradePath, "Levels"), l), "Price"));
        }
    }
}

UseList IconUses(const Balance& balance) {
    UseList uses;
    ForEachLocation(balance, [&](const LocationInfo& location, const std::string& path, bool isCastle) {
        uses.Add(location.Id, isCastle ? "the castle" : "the village", FieldPath(path, "Id"));
        AddResourceKeys(uses, location.Resources, FieldPath(path, "Resources"));
        for (const std::string& name : location.NewContentNames()) {
            uses.Add(name, "the new-content entry", FieldPath(path, "NewContent"));
        }
        for (std::size_t s = 0; s < location.Slots.size(); ++s) {
            // Empty kinds need no test here, since UseList::Add ignores empty names.
            uses.Add(SlotKind(location.Slots[s].Id), "the building kind",
                     FieldPath(IndexPath(FieldPath(path, "Slots"), s), "Id"));
        }
    });
    for (const auto& building : balance.Buildings) {
        if (building) AddBuildingIcons(uses, *building);
    }
    for (std::size_t q = 0; q < balance.Quests.size(); ++q) {
        const QuestInfo& quest = balance.Quests[q];
        const std::string path = IndexPath("Quests", q);
        AddResourceKeys(uses, quest.Reward, FieldPath(path, "Reward"));
        // Counter quests may count anything (cells dug, shovels used); only resources have icons.
        if (IsOneOf(CounterQuestTypes, quest.Type) && !quest.Keys.empty()) {
            // Only the first key is looked at, and it is added in the lowercase form that
            // ResourceKeyOf returns.
            if (const auto key = ResourceKeyOf(quest.Keys[0])) {
                uses.Add(*key, "the resource", IndexPath(FieldPath(path, "Keys"), 0));
            }
        }
    }
    return uses;
}

UseList TextUses(const Balance& balance) {
    UseList uses;
    ForEachLocation(balance, [&](const LocationInfo& location, const std::string& path, bool isCastle) {
        uses.Add(location.Id, isCastle ? "the name of the castle" : "the name of the village", FieldPath(path, "Id"));
        for (std::size_t s = 0; s < location.Slots.size(); ++s) {
            const std::string kind = SlotKind(location.Slots[s].Id);
            // Needed because an empty kind would still produce the key "_desc" below, which
            // UseList::Add would accept.
            if (kind.empty()) continue;
            const std::string slotPath = FieldPath(IndexPath(FieldPath(path, "Slots"), s), "Id");
            uses.Add(kind, "the name of the building kind", slotPath);
            uses.Add(kind + "_desc", "the description of the building kind", slotPath);
        }
    });
    return uses;
}

}  // namespace

TableTexts::TableTexts(const RemoteData::Table& cells, const LocalizationTableSettings& settings)
    : ignoreCase(settings.KeysCompare == LocalizationTable::CompareKeys::IgnoreCase) {
    const std::vector<LocalizationTable::LocalizationRow> rows =
        LocalizationTable::FilterRows(cells, settings.NewLineTokens);
    // Without a header row the table stays empty, and each text asked for later counts as missing.
    if (rows.empty()) return;
    // Value position -> its language, the first column of each language only.
    std::map<std::size_t, SystemLanguage> columns;
    std::map<SystemLanguage, std::size_t> seen;
    const std::vector<std::string>& header = rows.front().Values;
    // The header ends at its first blank cell; columns to the right of it are not read. An unknown
    // heading is passed over without shifting the positions of the others.
    for (std::size_t i = 0; i < header.size() && !IsBlank(header[i]); ++i) {
        const auto language = LanguageFromHeaderCell(header[i]);
        // If columns 0 and 2 name the same language, the second emplace fails and only column 0 is
        // read.
        if (language && seen.emplace(*language, i).second) columns.emplace(i, *language);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (const auto& [column, language] : columns) {
            // Rows may be shorter than the header. Blank cells are not stored, so a blank text and
            // an absent one look the same to Get.
            if (column < rows[r].Values.size() && !IsBlank(rows[r].Values[column])) {
                // When a key occurs twice, the later row replaces only the languages it fills in.
                texts[Compared(rows[r].Key)][language] = rows[r].Values[column];
            }
        }
    }
}

// An unknown key and a language without text both give an empty string, which CheckContentTexts
// takes as missing.
std::string TableTexts::Get(std::string_view key, SystemLanguage language) const {
    const auto row = texts.find(Compared(key));
    if (row == texts.end()) return {};
    const auto text = row->second.find(language);
    return text == row->second.end() ? std::string() : text->second;
}

// Storing and looking up must both go through here, otherwise keys folded on one side would not be
// found from the other.
std::string TableTexts::Compared(std::string_view key) const {
    return ignoreCase ? FoldKeyCase(key) : std::string(key);
}

Diagnostics CheckContentIcons(const Balance& balance, const IconMap& icons, const ContentFiles& files) {
    Diagnostics out;
    for (const auto& [id, use] : IconUses(balance)) {
        if (icons.Find(id) == nullptr) out.Error(files.Icons, id, "no icon for " + WhereUsed(use, files));
    }
    return out;
}

Diagnostics CheckContentTexts(const Balance& balance, const TableTexts& texts, const ContentFiles& files) {
    Diagnostics out;
    for (const auto& [key, use] : TextUses(balance)) {
        std::string missing;
        for (const SystemLanguage language : ShippedLanguages) {
            if (!texts.Get(key, language).empty()) continue;
            // Joins the languages, so a key lacking two of them gives a single error with both
            // names linked by " or ".
            missing += (missing.empty() ? "" : " or ") + std::string(LanguageName(language));
        }
        if (!missing.empty()) out.Error(files.Texts, key, "no " + missing + " text for " + WhereUsed(use, files));
    }
    return out;
}

}  // namespace cv
