#include "app/content_check.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "localisation/localizator.h"
#include "shell/content_checks.h"
#include "shell/data_files.h"
#include "shell/data_validation.h"

namespace cv {

namespace {

namespace fs = std::filesystem;

// The shipped general table's texts, or none with the reason in out. An unreadable list or file
// is left to the localisation check, which names it already.
std::optional<TableTexts> ReadGeneralTexts(const std::string& dataDir, std::string& textFile, Diagnostics& out) {
    const fs::path folder = fs::path(dataDir) / LocalizationFolderName;
    std::vector<LocalizationFileProblem> problems;
    const std::vector<LocalizationTableSettings> tables = ReadTableList(folder, problems);
    // As the game loads them: a repeated name is refused, the last "general" one is used.
    const LocalizationTableSettings* general = nullptr;
    std::set<std::string> names;
    for (const LocalizationTableSettings& settings : tables) {
        if (names.insert(settings.Name).second && AsciiEqualsIgnoreCase(settings.Name, Localizator::GeneralTableName))
            general = &settings;
    }
    if (general == nullptr || general->File.empty()) {
        for (const LocalizationFileProblem& problem : problems) {
            if (!problem.IsWarning) return std::nullopt;  // the table may be the entry that does not read
        }
        out.Error((folder / TableListFileName).generic_string(), "tables",
                  "no shipped table named \"general\", so villages and buildings have no names");
        return std::nullopt;
    }
    textFile = (folder / general->File).generic_string();
    std::string error;
    const auto cells = ReadTableCells(folder / general->File, error);
    if (!cells) return std::nullopt;
    return TableTexts(*cells, *general);
}

void CheckContent(const std::string& dataDir, Diagnostics& out) {
    const BalanceLoadResult data = LoadGameData(dataDir);
    if (!data.Ok()) return;  // the balance check names its errors
    ContentFiles files;
    files.Balance = DataFilePath(dataDir, BalanceFileName);
    files.Icons = DataFilePath(dataDir, std::string(IconMap::FileName));

    IconMap icons;
    std::string error;
    if (icons.LoadFromFile(files.Icons, &error)) out.Append(CheckContentIcons(*data.Balance, icons, files));

    if (const auto texts = ReadGeneralTexts(dataDir, files.Texts, out)) {
        out.Append(CheckContentTexts(*data.Balance, *texts, files));
    }
}

}  // namespace

void RegisterContentCheck() {
    RegisterDataCheck("content", CheckContent);
}

}  // namespace cv
