#pragma once
// Checks across the records of a balance that has been read: identifiers defined twice, names
// used but never defined, and data the rules cannot run on.
#include "economy/data/json_fields.h"
#include "economy/game_data.h"

namespace cv {

// Reports every problem to context, with field paths as they are in the balance file.
void CheckBalance(const Balance& balance, const DataFileContext& context);

}  // namespace cv
