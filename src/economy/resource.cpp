/*
 * Turns a resource id into its table name or, lower-cased, into the key that value lists use.
 */
#include "economy/resource.h"

#include <array>

#include "economy/key_value_list.h"

namespace cv {

namespace {
// Indexed by the enumeration's numeric value, so the order must match ResourceId exactly.
constexpr std::array<const char*, 16> resourceNames = {
    "Time",  "Coin",  "Gem",  "Wood",   "Stone",    "Wheat", "Plank", "Brick",
    "Shovel", "Gold", "GemRed", "GemBlue", "GemGreen", "Pick",  "Drill", "Explosives",
};
}  // namespace

std::string Resource::Name(ResourceId id) {
    const auto index = static_cast<std::int64_t>(id);
    if (index >= 0 && index < static_cast<std::int64_t>(resourceNames.size())) return resourceNames[index];
    return std::to_string(index);
}

std::string Resource::Key(ResourceId id) { return ToLowerInvariant(Name(id)); }

}  // namespace cv
