/*
 * Turns the mine's JSON text into a MineResourcesInfo, or into diagnostics that say why it cannot.
 * LoadMineResources parses the text and hands the root to MineResourcesReader, whose three table
 * readers share one pattern: ForEachEntry walks the array, a JsonObjectReader reads one entry at a
 * time, and checks on the table as a whole follow when the walk is done. Problems go to one shared
 * context and reading carries on, so a single run can list many of them. Faulty rows are still
 * stored; the decision to drop the tables falls at the very end.
 */
#include "economy/data/mine_resources_loader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "economy/data/json_document.h"
#include "economy/data/json_fields.h"

namespace cv {

namespace {

// These are the exact, case-sensitive spellings that "Type" must use, since ReadType compares
// against them. The switch has no default, so a compiler that warns about unhandled enumerators
// can point out a new one without a name.
const char* MineToolName(MineToolType type) {
    switch (type) {
        case MineToolType::None:
            return "None";
        case MineToolType::Drill:
            return "Drill";
        case MineToolType::Pick:
            return "Pick";
        case MineToolType::Explosives:
            return "Explosives";
    }
    return "";
}

// One overload per enumeration lets the templates below name a value without knowing which table
// they serve. An enumeration for a further table needs its own overload here.
const char* TypeName(MineToolType type) {
    return MineToolName(type);
}
const char* TypeName(CellBonusType type) {
    return CellBonusName(type);
}
const char* TypeName(CellMaterialType type) {
    return CellMaterialName(type);
}

// Every value of the enumeration, 0 to last.
template <typename Enum>
std::vector<Enum> AllTypes(Enum last) {
    std::vector<Enum> types;
    // The bound is inclusive and the cast back assumes enumerators numbered from 0 without gaps: a
    // last with the value 3 gives the four values 0, 1, 2 and 3.
    for (int i = 0; i <= static_cast<int>(last); ++i) types.push_back(static_cast<Enum>(i));
    return types;
}

// Where each type's first entry stands, for the duplicate warnings.
template <typename Enum>
class FirstEntries {
  public:
    // One slot per value, hence the + 1: a last with the value 3 needs slots 0 to 3. Pass the
    // highest enumerator, because Note and Has index without a bounds check.
    explicit FirstEntries(Enum last) : paths(static_cast<std::size_t>(last) + 1) {}

    // The path of the earlier entry of the type, or empty when this is the first.
    std::string Note(Enum type, const std::string& path) {
        std::string& first = paths[static_cast<std::size_t>(type)];
        // An empty string means "not seen yet", so the path passed in must not be empty. The first
        // path is never replaced: a third entry is again reported against the first, not the
        // second.
        if (!first.empty()) return first;
        first = path;
        return {};
    }
    bool Has(Enum type) const { return !paths[static_cast<std::size_t>(type)].empty(); }

  private:
    std::vector<std::string> paths;
};

class MineResourcesReader {
  public:
    explicit MineResourcesReader(const DataFileContext& context) : context(context) {}

    // A root that is not an object gives empty tables, and a table that is not there is skipped
    // while the others are still read. Unknown keys are looked for last, after each known key has
    // been asked for.
    std::unique_ptr<MineResourcesInfo> Read(const Json& root) {
        auto info = std::make_unique<MineResourcesInfo>();
        JsonObjectReader reader(context, root, "");
        if (!reader.IsObject()) return info;
        if (const Json* tools = reader.Member("MineToolInfos", true)) ReadTools(*tools, *info);
        if (const Json* bonuses = reader.Member("CellBonusInfos", true)) ReadBonuses(*bonuses, *info);
        if (const Json* materials = reader.Member("CellMaterialInfos", true)) ReadMaterials(*materials, *info);
        reader.WarnUnknownKeys();
        return info;
    }

  private:
    // Leaves out untouched when it fails, so the entry keeps its initial type. The list of names
    // grows during the search and is used only if no name matches, to show the valid spellings in
    // the error.
    template <typename Enum>
    bool ReadType(JsonObjectReader& reader, std::string_view what, Enum last, Enum& out) {
        std::string name;
        if (!reader.Read("Type", name, true)) return false;
        std::string names;
        for (Enum type : AllTypes(last)) {
            if (name == TypeName(type)) {
                out = type;
                return true;
            }
            names += (names.empty() ? "" : ", ") + std::string(TypeName(type));
        }
        context.Error(reader.PathOf("Type"),
                      "unknown " + std::string(what) + " type \"" + name + "\" (types: " + names + ")");
        return false;
    }

    // Only the None entries may go without a picture: nothing of them is ever shown. An entry
    // whose type could not be read stands as None, so it gets no second complaint.
    template <typename Enum>
    void ReadIcon(JsonObjectReader& reader, Enum type, std::string& out) {
        // The result of the read is not needed: the check below judges whatever text is in out
        // afterwards. It relies on the type having been read first, and on the enumeration having
        // a None.
        reader.Read("icon", out);
        if (type != Enum::None && IsBlank(out))
            context.Error(reader.PathOf("icon"), "must name an icon; only the None entries go without one");
    }

    // The second entry stays in its table, so its weight still counts in the sums taken over the
    // table.
    template <typename Enum>
    void WarnIfDuplicate(FirstEntries<Enum>& firsts, Enum type, const std::string& path) {
        const std::string first = firsts.Note(type, path);
        if (first.empty()) return;
        context.Warning(FieldPath(path, "Type"), "a second entry for \"" + std::string(TypeName(type)) +
                                                     "\" (the first is " + first +
                                                     "); lookups only ever find the first");
    }

    // Reports the types of required that have no entry.
    template <typename Enum>
    void RequireEntries(const FirstEntries<Enum>& firsts, const std::vector<Enum>& required, const char* path,
                        std::string_view why) {
        for (Enum type : required) {
            if (!firsts.Has(type))
                context.Error(path, "no entry for \"" + std::string(TypeName(type)) + "\"; " + std::string(why));
        }
    }

    // The result tells whether there was an array to walk, not whether its entries were good. An
    // empty array therefore returns true, and the callers' checks on the whole table still run and
    // report what is lacking.
    template <typename Fn>
    bool ForEachEntry(const Json& array, const char* path, Fn&& fn) {
        if (!array.is_array()) {
            context.Error(path, "expected an array of entries, got " + DescribeJson(array));
            return false;
        }
        for (std::size_t i = 0; i < array.size(); ++i) fn(array[i], IndexPath(path, i));
        return true;
    }

    void ReadTools(const Json& array, MineResourcesInfo& info) {
        FirstEntries<MineToolType> firsts(MineToolType::Explosives);
        bool typesRead = true;
        const bool isArray = ForEachEntry(array, "MineToolInfos", [&](const Json& node, const std::string& path) {
            JsonObjectReader reader(context, node, path);
            if (!reader.IsObject()) return;
            MineToolInfo tool;
            const bool typeRead = ReadType(reader, "tool", MineToolType::Explosives, tool.Type);
            // The read is done on its own line before the flags are joined. Written as one
            // "typesRead && ReadType(...)", the first bad type would keep the types of all later
            // entries from being read.
            typesRead = typesRead && typeRead;
            ReadIcon(reader, tool.Type, tool.icon);
            if (typeRead) WarnIfDuplicate(firsts, tool.Type, path);
            reader.WarnUnknownKeys();
            info.MineToolInfos.push_back(std::move(tool));
        });
        // One unreadable type turns this check off. With "Dril" written for the drill, the
        // spelling error is enough; a further "no entry for Drill" would only repeat it. None is
        // not in the required list, unlike in the bonus table.
        if (isArray && typesRead) {
            RequireEntries(firsts, {MineToolType::Drill, MineToolType::Pick, MineToolType::Explosives}, "MineToolInfos",
                           "its tool button would have no picture");
        }
    }

    void ReadBonuses(const Json& array, MineResourcesInfo& info) {
        FirstEntries<CellBonusType> firsts(CellBonusType::Shovel);
        bool typesRead = true;
        // Kept in 64 bits so that the sum itself cannot wrap before it is compared with the int
        // limit. With a 32-bit int, two weights of 2,000,000,000 add up to 4,000,000,000 here and
        // are reported as above 2,147,483,647.
        std::int64_t weights = 0;
        const bool isArray = ForEachEntry(array, "CellBonusInfos", [&](const Json& node, const std::string& path) {
            JsonObjectReader reader(context, node, path);
            if (!reader.IsObject()) return;
            CellBonusInfo bonus;
            const bool typeRead = ReadType(reader, "bonus", CellBonusType::Shovel, bonus.Type);
            typesRead = typesRead && typeRead;
            ReadIcon(reader, bonus.Type, bonus.icon);
            if (typeRead) WarnIfDuplicate(firsts, bonus.Type, path);
            // If the key is missing, probability keeps its initial value, and that value is what
            // joins the sum on the next step.
            if (reader.Member("probability", true)) reader.Read("probability", bonus.probability, 0);
            weights += bonus.probability;
            reader.WarnUnknownKeys();
            info.CellBonusInfos.push_back(std::move(bonus));
        });
        if (!isArray) return;
        // The bonus draw is bounded by the weights of one entry per type, so each type needs one.
        if (typesRead) {
            RequireEntries(firsts, AllTypes(CellBonusType::Shovel), "CellBonusInfos",
                           "every bonus type needs one, None included, or the bonus draw can miss");
        }
        if (weights > std::numeric_limits<int>::max()) {
            context.Error("CellBonusInfos", "weights add up to " + std::to_string(weights) + ", more than " +
                                                std::to_string(std::numeric_limits<int>::max()));
        }
    }

    void ReadMaterials(const Json& array, MineResourcesInfo& info) {
        FirstEntries<CellMaterialType> firsts(CellMaterialType::UnbreakableStone);
        // Cleared by the first weight that cannot be read, because a sum with a gap in it would
        // lead to a misleading second error. Types need no such flag here, as this table has no
        // list of required entries.
        bool weightsRead = true;
        const bool isArray = ForEachEntry(array, "CellMaterialInfos", [&](const Json& node, const std::string& path) {
            JsonObjectReader reader(context, node, path);
            if (!reader.IsObject()) return;
            CellMaterialInfo material;
            const bool typeRead = ReadType(reader, "material", CellMaterialType::UnbreakableStone, material.Type);
            ReadIcon(reader, material.Type, material.icon);
            // Has to follow ReadType, since the allowed range depends on the type. An entry with
            // an unreadable type is handled as None and gets no range check.
            ReadMaxDamage(reader, material);
            if (typeRead) WarnIfDuplicate(firsts, material.Type, path);
            const bool weightRead =
                reader.Member("probability", true) && reader.Read("probability", material.probability, 0);
            weightsRead = weightsRead && weightRead;
            reader.WarnUnknownKeys();
            info.CellMaterialInfos.push_back(std::move(material));
        });
        if (isArray && weightsRead) CheckMaterialWeights(info);
    }

    // Ground and Stone must state a value of at least 1. UnbreakableStone may leave it out, but a
    // stated value must not be positive: 0 passes for it and 1 is an error, just the reverse of
    // Stone.
    void ReadMaxDamage(JsonObjectReader& reader, CellMaterialInfo& material) {
        const std::string path = reader.PathOf("MaxDamage");
        switch (material.Type) {
            case CellMaterialType::Ground:
            case CellMaterialType::Stone:
                // The order of the tests matters: a missing or unreadable value stops the chain,
                // so the range test never judges an initial value that the file did not write.
                if (reader.Member("MaxDamage", true) && reader.Read("MaxDamage", material.MaxDamage) &&
                    material.MaxDamage < 1) {
                    context.Error(path, "must be 1 or more, or the pick could never open " +
                                            std::string(TypeName(material.Type)) + ", got " +
                                            std::to_string(material.MaxDamage));
                }
                break;
            case CellMaterialType::UnbreakableStone:
                if (reader.Read("MaxDamage", material.MaxDamage) && material.MaxDamage > 0) {
                    context.Error(path, "must be 0 or less, or the pick would break it, got " +
                                            std::to_string(material.MaxDamage));
                }
                break;
            case CellMaterialType::None:
                reader.Read("MaxDamage", material.MaxDamage);  // an open pocket takes no hits
                break;
        }
    }

    // The draw is a whole number from 0 to 100: the running sum must reach 100 by the last entry.
    // Checked for later rows only: the first field counts Ground x1.5, so its sum is never smaller.
    void CheckMaterialWeights(const MineResourcesInfo& info) {
        float sum = 0.0f;
        for (const CellMaterialInfo& material : info.CellMaterialInfos) sum += static_cast<float>(material.probability);
        // Exactly 100 is enough: weights of 60, 30 and 10 pass, while 60, 30 and 9 give 99 and an
        // error. An empty table sums to 0 and is reported too. The cast in the message drops the
        // decimals that to_string would print for a float.
        if (sum >= 100.0f) return;
        context.Error("CellMaterialInfos", "weights add up to " + std::to_string(static_cast<std::int64_t>(sum)) +
                                               "; they must reach 100, or some new cells would get no material");
    }

    // Borrowed, not owned: the context must outlive the reader.
    const DataFileContext& context;
};

}  // namespace

MineResourcesLoadResult LoadMineResources(std::string_view jsonText, std::string_view fileName) {
    MineResourcesLoadResult result;
    // The context points at the diagnostics inside result, so result has to stay in place until
    // reading is over.
    DataFileContext context{std::string(fileName), &result.Diagnostics};
    std::optional<Json> document = ParseJsonDocument(jsonText, context);
    if (!document) return result;
    std::unique_ptr<MineResourcesInfo> info = MineResourcesReader(context).Read(*document);
    // Tested only after Read has finished, because the checks on whole tables can add errors after
    // the last row. If there are any, info is freed on return.
    if (!result.Diagnostics.HasErrors()) result.MineResources = std::move(info);
    return result;
}

}  // namespace cv
