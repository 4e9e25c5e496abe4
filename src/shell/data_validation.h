#pragma once
// The --validate-data run: every registered check reads its files from the data folder and
// reports problems as "file: path.to.field: message" lines.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "economy/data/data_diagnostics.h"

namespace cv {

using DataCheck = std::function<void(const std::string& dataDir, Diagnostics& out)>;

// Adds a check, or replaces the check of the same name. "balance" is registered from the start;
// the other data files (icon map, layouts, mine tables, localisation tables) add theirs.
void RegisterDataCheck(const std::string& name, DataCheck check);
void UnregisterDataCheck(const std::string& name);
// Names of the registered checks, in the order they run.
std::vector<std::string> RegisteredDataChecks();

// Runs every check on dataDir and prints one line per problem (warnings begin "warning: ")
// and a closing count. Returns 1 when there is any error, else 0.
int RunDataValidation(const std::string& dataDir, std::ostream& out);

}  // namespace cv
