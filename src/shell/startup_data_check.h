#pragma once
// The game never starts on broken data: before the first scene, every check that
// --validate-data runs is run, and any error stops the start. The problems are the
// "file: path.to.field: message" lines of --validate-data (warnings left out: they do not stop
// the game), so what the player is shown is exactly what the check command prints.
#include <ostream>
#include <string>
#include <vector>

namespace cv {

struct DataProblemReport {
    std::string DataDir;
    std::vector<std::string> Errors;  // "file: path: message", in the order found

    bool Ok() const { return Errors.empty(); }
    // The command that lists every problem of this data folder.
    std::string CheckCommand() const;
};

// Runs the registered data checks on dataDir.
DataProblemReport CheckDataBeforeStart(const std::string& dataDir);

// For the terminal: every error line, then one line saying that the game did not start and
// how to check the data.
void PrintDataProblems(const DataProblemReport& report, std::ostream& out);

// One problem line split for showing: the file, and the field with its message.
struct DataProblemParts {
    std::string File;
    std::string Detail;
};
DataProblemParts SplitDataProblem(const std::string& line);

}  // namespace cv
