/*
 * Builds the shop's lots from JSON text and finds them again by id. LoadShopCatalogue parses the
 * text, and ShopCatalogueReader takes the lots in file order, passing each through ReadId, a title
 * check and ReadResources for the price and the reward. An error does not stop the walk, so later
 * lots are checked as well. The whole catalogue is given up at the end if any error was reported.
 */
#include "economy/data/shop_catalogue_loader.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "common/format.h"
#include "economy/data/json_document.h"
#include "economy/data/json_fields.h"
#include "economy/resource.h"

namespace cv {

// The id must match exactly, capitals included. The pointer refers to an element of Lots, so it
// holds only while the catalogue lives and the vector is not changed; an unknown id gives null.
const ShopLot* ShopCatalogue::Find(std::string_view id) const {
    for (const ShopLot& lot : Lots) {
        if (lot.Id == id) return &lot;
    }
    return nullptr;
}

namespace {

// The loops below cast 0 to 15 to ResourceId, so this count has to grow with the enumeration, or a
// new resource would be rejected as unknown.
constexpr int ResourceKinds = 16;

// Only the given key is lowered, so "Gold" matches a resource key written "gold". The loop starts
// at 0 and accepts "time" as well, which is why ReadResources deals with that key first.
bool IsResourceKey(std::string_view key) {
    const std::string lower = ToLowerInvariant(key);
    for (int i = 0; i < ResourceKinds; ++i) {
        if (Resource::Key(static_cast<ResourceId>(i)) == lower) return true;
    }
    return false;
}

std::string ResourceKeys() {
    std::string keys;
    // "time" is left out: a lot neither waits nor grants time.
    for (int i = 1; i < ResourceKinds; ++i)
        keys += (keys.empty() ? "" : ", ") + Resource::Key(static_cast<ResourceId>(i));
    return keys;
}

// Lot ids name nodes that scripts reach by path, so they keep to path-safe characters.
bool IsPathSafeId(std::string_view id) {
    // The explicit ranges do not depend on the locale, and they refuse spaces, slashes, dots and
    // bytes outside ASCII. An empty id passes, so blank ids have to be caught before this call.
    for (char c : id) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

class ShopCatalogueReader {
  public:
    explicit ShopCatalogueReader(const DataFileContext& context) : context(context) {}

    ShopCatalogue Read(const Json& root) {
        ShopCatalogue catalogue;
        JsonObjectReader reader(context, root, "");
        if (!reader.IsObject()) return catalogue;
        if (const Json* lots = reader.Member("Lots", true)) ReadLots(*lots, catalogue);
        reader.WarnUnknownKeys();
        return catalogue;
    }

  private:
    void ReadLots(const Json& lots, ShopCatalogue& catalogue) {
        if (!lots.is_array()) {
            context.Error("Lots", "expected an array of lots, got " + DescribeJson(lots));
            return;
        }
        // Only a warning: an empty array still loads, as a catalogue without lots.
        if (lots.empty()) context.Warning("Lots", "no lots: the shop opens empty");
        std::map<std::string, std::string, std::less<>> firstById;  // id -> path of its first lot
        for (std::size_t i = 0; i < lots.size(); ++i) {
            const std::string path = IndexPath("Lots", i);
            JsonObjectReader reader(context, lots[i], path);
            if (!reader.IsObject()) continue;
            ShopLot lot;
            ReadId(reader, lot.Id, firstById);
            if (reader.Read("Title", lot.Title, true) && IsBlank(lot.Title))
                context.Error(reader.PathOf("Title"), "must name the lot's text, not be blank");
            ReadResources(reader, "Price", lot.Price, "a lot must cost something");
            ReadResources(reader, "Reward", lot.Reward, "the lot would take the price and give nothing");
            reader.WarnUnknownKeys();
            catalogue.Lots.push_back(std::move(lot));
        }
    }

    // A blank id returns before it reaches the map, so two blank ids are not also called
    // duplicates. An id with forbidden characters goes on, and can be reported both for its
    // characters and as a duplicate.
    void ReadId(JsonObjectReader& reader, std::string& out, std::map<std::string, std::string, std::less<>>& seen) {
        if (!reader.Read("Id", out, true)) return;
        const std::string path = reader.PathOf("Id");
        if (IsBlank(out)) {
            context.Error(path, "must not be blank");
            return;
        }
        if (!IsPathSafeId(out)) {
            context.Error(path, "\"" + out + "\" may hold only letters, digits, _ and - (it names the lot's node)");
        }
        // emplace leaves an existing entry alone, so found->second is still the path of the first
        // lot with this id. Ids that differ only in capitals count as different.
        const auto [found, added] = seen.emplace(out, path);
        if (!added) context.Error(path, "duplicate lot id \"" + out + "\" (also " + found->second + ")");
    }

    // A price or reward: present, not empty, every key a resource other than "time", every
    // amount above 0.
    void ReadResources(JsonObjectReader& reader, std::string_view key, ResourceList& out,
                       std::string_view whyNotEmpty) {
        const std::string path = reader.PathOf(key);
        if (reader.Member(key, true) == nullptr) return;
        KeyValueList written;
        if (!reader.Read(key, written, ValueListKind::Numbers)) return;
        if (written.Count() == 0) {
            context.Error(path, "must not be empty: " + std::string(whyNotEmpty));
            return;
        }
        bool ok = true;
        // Goes through all items even after a bad one, so that one run reports each of them. The
        // name and the amount are tested separately: an unknown resource with the amount 0 gets
        // two errors.
        for (const KeyValueItem& item : written) {
            const std::string itemPath = FieldPath(path, item.Type);
            if (IsBlank(item.Type)) {
                context.Error(path, "an item without a resource name");
                ok = false;
            } else if (EqualsIgnoreCase(item.Type, "time")) {
                context.Error(itemPath, "\"time\" is never paid or granted; a lot has no waiting time");
                ok = false;
            } else if (!IsResourceKey(item.Type)) {
                context.Error(itemPath, "unknown resource \"" + item.Type + "\" (resources: " + ResourceKeys() + ")");
                ok = false;
            }
            // The finite test is needed beside the comparison: NaN compares false with everything,
            // so "<= 0" alone would accept it, and infinity is above 0. An amount of 0 is refused,
            // 0.5 is accepted.
            if (!std::isfinite(item.Value) || item.Value <= 0.0f) {
                context.Error(itemPath, "amount must be above 0, got " + Format("{0}", item.Value));
                ok = false;
            }
        }
        // out is set only when the whole list passed; otherwise the lot keeps its initial list.
        if (ok) out = ResourceList(written);
    }

    const DataFileContext& context;
};

}  // namespace

ShopCatalogueLoadResult LoadShopCatalogue(std::string_view jsonText, std::string_view fileName) {
    ShopCatalogueLoadResult result;
    const DataFileContext context{std::string(fileName), &result.Diagnostics};
    std::optional<Json> document = ParseJsonDocument(jsonText, context);
    if (!document) return result;
    ShopCatalogue catalogue = ShopCatalogueReader(context).Read(*document);
    // The reader returns the catalogue by value; it moves to the heap only here, so a null pointer
    // can stand for failure.
    if (!result.Diagnostics.HasErrors()) result.Catalogue = std::make_unique<ShopCatalogue>(std::move(catalogue));
    return result;
}

}  // namespace cv
