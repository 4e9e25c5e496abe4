#pragma once
// Checks the localisation tables of a data folder for the data checker (--validate-data): the
// table list reads, every table file reads as UTF-8 text and has a header naming a language;
// duplicate keys, rows that are skipped and texts missing for a language are warnings. The
// localisation library knows no data checker, so problems come back as plain records.
#include <filesystem>
#include <vector>

#include "localisation/table_files.h"

namespace cv {

// Appends every problem of dataDir/Localization; true when none is an error.
bool ValidateLocalizationTables(const std::filesystem::path& dataDir,
                                std::vector<LocalizationFileProblem>& problems);

// The checks of one table's cells (as read from `fileName`), for the settings given.
void ValidateTableCells(const RemoteData::Table& cells, const LocalizationTableSettings& settings,
                        const std::string& fileName, std::vector<LocalizationFileProblem>& problems);

}  // namespace cv
