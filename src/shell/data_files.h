#pragma once
// Finding the data folder and reading its files. The economy's loaders work on text; this is
// where the text comes from.
#include <optional>
#include <string>

#include "economy/data/balance_loader.h"
#include "economy/data/data_diagnostics.h"

namespace cv {

inline constexpr const char* BalanceFileName = "balance.json";

// The data folder this library was built with (the CAT_VILLAGE_SOURCE_DATA_DIR definition), or
// empty when it was built without one.
std::string CompiledDataDirectory();

struct DataDirectoryResult {
    std::string Path;
    std::string Error;  // empty when Path is usable

    bool Ok() const { return Error.empty(); }
};

// In order: explicitDir (the --data-dir flag) when given, which must then be a folder; the
// compiled-in folder when it exists; "data" next to the executable (executablePath, or the
// running program when empty).
DataDirectoryResult FindDataDirectory(const std::string& explicitDir, const std::string& executablePath = {},
                                      const std::string& compiledDir = CompiledDataDirectory());

struct TextFileResult {
    std::optional<std::string> Text;  // none when the file could not be read
    std::string Error;                // why not
};

TextFileResult ReadTextFile(const std::string& path);

// dataDir joined with a file name, as shown in diagnostics ("data/balance.json").
std::string DataFilePath(const std::string& dataDir, const std::string& fileName);

// A file of the data folder as text; a missing or unreadable file is an error in out.
std::optional<std::string> ReadDataFile(const std::string& dataDir, const std::string& fileName,
                                        Diagnostics& out);

// Reads and checks the balance of the data folder. No balance is returned with any error.
BalanceLoadResult LoadGameData(const std::string& dataDir);

}  // namespace cv
