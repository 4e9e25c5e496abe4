#pragma once
// The layout files of a data folder (Locations/<id>.json) as a whole: which exist, and every one
// the balance needs loaded and checked, for --validate-data and the shipped-data tests.
#include <filesystem>
#include <string>
#include <vector>

#include "economy/data/data_diagnostics.h"

namespace cv {

class Balance;
class IconMap;

// The ids of the layout files in dataDir/Locations, sorted; empty when the folder is missing.
std::vector<std::string> LayoutIdsIn(const std::filesystem::path& dataDir);

// Loads and checks the layout of every village and of the castle. A location without a layout
// file is an error; a layout file for no location of the balance is a warning. icons may be
// null (no icon checks).
void CheckLocationLayoutFiles(const std::string& dataDir, const Balance& balance, const IconMap* icons,
                              Diagnostics& out);

}  // namespace cv
