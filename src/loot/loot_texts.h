#pragma once
// The expedition's texts: the player's language when the tables have the key, else English.
#include <string>

namespace cv {

std::string LootText(const char* key, const char* english);

}  // namespace cv
