#pragma once
// Start-up of the text lookup: its tables are read from the data folder when it is first used,
// and --validate-data checks them.
#include <string>

namespace cv {

void SetUpLocalisation(const std::string& dataDir);

}  // namespace cv
