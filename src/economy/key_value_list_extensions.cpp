/*
 * Builds a path from a name and suffix, reads it from the list and may scale it; the resource-id
 * form only supplies the name.
 */
#include "economy/key_value_list_extensions.h"

#include <string>

#include "economy/game_context.h"
#include "economy/player.h"

namespace cv {

float KeyValueListExtensions::Get(const KeyValueList& kv, std::string_view resourceName, std::string_view suffix,
                                  float defaultValue, bool withMultipliers) {
    std::string path(resourceName);
    if (!suffix.empty()) {
        path += '/';
        path += suffix;
    }
    // A default is scaled like a stored value: default 2 with a factor of 1.5 returns 3.
    float value = kv.Get(path, defaultValue);
    if (withMultipliers) {
        if (const Player* player = GameContext::CurrentPlayer()) value *= player->Multipliers.GetMultiplierValueFor(path);
    }
    return value;
}

float KeyValueListExtensions::Get(const KeyValueList& kv, ResourceId resourceId, std::string_view suffix,
                                  float defaultValue, bool withMultipliers) {
    return Get(kv, Resource::Key(resourceId), suffix, defaultValue, withMultipliers);
}

}  // namespace cv
