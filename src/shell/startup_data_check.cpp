/*
 * Runs the data validation into a string, turns its printed lines into a list of errors, and
 * formats that list for the terminal or splits one line for display.
 */
#include "shell/startup_data_check.h"

#include <sstream>

#include "shell/data_validation.h"

namespace cv {

std::string DataProblemReport::CheckCommand() const {
    // A name with a blank, quote, $, backquote or backslash gets quotes: my data becomes 'my
    // data'. An empty name gets them too, so the option still has an argument.
    const bool plain = DataDir.find_first_of(" \t'\"$`\\") == std::string::npos && !DataDir.empty();
    return "cat-village --validate-data --data-dir " + (plain ? DataDir : "'" + DataDir + "'");
}

DataProblemReport CheckDataBeforeStart(const std::string& dataDir) {
    DataProblemReport report;
    report.DataDir = dataDir;
    std::ostringstream printed;
    if (RunDataValidation(dataDir, printed) == 0) return report;

    std::vector<std::string> lines;
    std::istringstream in(printed.str());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    // With errors the check prints them and then its count; a folder it cannot read at all is
    // its one line.
    if (lines.size() > 1) lines.pop_back();
    for (std::string& line : lines) {
        if (line.rfind("warning: ", 0) != 0) report.Errors.push_back(std::move(line));
    }
    // A failed check must leave Ok() false even when the filter above dropped every line.
    if (report.Errors.empty()) report.Errors.push_back(dataDir + ": the data check failed");
    return report;
}

void PrintDataProblems(const DataProblemReport& report, std::ostream& out) {
    for (const std::string& line : report.Errors) out << line << '\n';
    out << "cat-village: the game did not start: its data has " << report.Errors.size()
        << (report.Errors.size() == 1 ? " error" : " errors") << " (see above). Check the data with: "
        << report.CheckCommand() << '\n';
}

DataProblemParts SplitDataProblem(const std::string& line) {
    // The first separator ends the file: "a.json: x.y: bad" gives "a.json" and "x.y: bad".
    const auto colon = line.find(": ");
    if (colon == std::string::npos) return {line, ""};
    return {line.substr(0, colon), line.substr(colon + 2)};
}

}  // namespace cv
