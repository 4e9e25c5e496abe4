/*
 * Returns the English text when either the key check or the lookup fails.
 */
#include "loot/loot_texts.h"

#include "localisation/localizator.h"

namespace cv {

std::string LootText(const char* key, const char* english) {
    std::string text;
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    return english;
}

}  // namespace cv
