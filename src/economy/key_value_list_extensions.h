#pragma once
// A value of a list under a path ("shovel/max", "offline/max", a building id + "/production"),
// optionally scaled by the current player's multipliers for the same path.
#include <string_view>

#include "economy/key_value_list.h"
#include "economy/resource.h"

namespace cv {

class KeyValueListExtensions {
public:
    // The path is resourceName + "/" + suffix, or resourceName alone for an empty suffix. With
    // multipliers, the value (a default included) is multiplied by the current player's factor
    // for the path; with no player loaded it stays unscaled.
    static float Get(const KeyValueList& kv, std::string_view resourceName, std::string_view suffix,
                     float defaultValue, bool withMultipliers);
    static float Get(const KeyValueList& kv, ResourceId resourceId, std::string_view suffix, float defaultValue,
                     bool withMultipliers);
};

}  // namespace cv
