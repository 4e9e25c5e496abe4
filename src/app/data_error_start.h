#pragma once
// The start of a game whose data has errors: the problems go to stderr, then the data-error
// screen runs in place of the game (in the window, or headless for its frames, so that it can
// be looked at in a screenshot). Nothing of the game starts: no save is read or written.
#include <string>

namespace cv {

struct AppOptions;
struct DataProblemReport;

// Returns the exit code: always 1, the game did not start.
int RunDataErrorStart(const DataProblemReport& report, const AppOptions& options, const std::string& dataDir);

}  // namespace cv
