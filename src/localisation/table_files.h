#pragma once
// The localisation tables shipped in the data folder and the copies downloaded since.
//
// data/Localization/tables.json lists the tables in load order with their settings; each table's
// texts are a tab-separated file next to it (see data/Localization/README.md). When a table's
// download arrives, its cells are written to <user data folder>/localization-cache/<name>.tsv;
// at the next start a cached copy that reads and names a language replaces the shipped rows, so
// a player who is offline sees the texts last fetched. A broken copy (unreadable, not UTF-8, or
// naming no language) is ignored with a warning, as is a shipped file that is not UTF-8; the
// shipped files are never written.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/localization_table.h"

namespace cv {

inline constexpr const char* LocalizationFolderName = "Localization";
inline constexpr const char* TableListFileName = "tables.json";
inline constexpr const char* TableCacheFolderName = "localization-cache";

struct LocalizationTableSettings {
    std::string Name;
    std::string File;  // in the tables' folder; empty for a table that only downloads
    LocalizationTable::CompareKeys KeysCompare = LocalizationTable::CompareKeys::Strict;
    std::vector<std::string> NewLineTokens;
    RemoteData::FetchBehaviour Fetch = RemoteData::FetchBehaviour::Manual;
    std::string DataUrl;
    int Timeout = 5;
};

struct LocalizationFileProblem {
    bool IsWarning = false;
    std::string File;  // as shown: the folder joined with the file name
    std::string Path;  // "tables[0].keysCompare", "row 12"; empty for the whole file
    std::string Message;
    // "file: path: message"; warnings begin with "warning: ".
    std::string ToString() const;
};

// The tables of tables.json in `folder`, in load order. Entries with errors are left out.
std::vector<LocalizationTableSettings> ReadTableList(const std::filesystem::path& folder,
                                                     std::vector<LocalizationFileProblem>& problems);

// A tab-separated file as cells (lines and cells split as a download is); none when it cannot
// be read, with `error` saying why.
std::optional<RemoteData::Table> ReadTableCells(const std::filesystem::path& file, std::string& error);
// Cells as tab-separated text that reads back as the same cells.
std::string TableCellsToText(const RemoteData::Table& cells);
// True when the cells hold a header that names at least one language.
bool CellsNameALanguage(const RemoteData::Table& cells);

// Letters, digits, "_" and "-" only (a table name becomes a file name).
bool IsSafeTableName(std::string_view name);
// A plain file name in the folder: a safe name with dots inside, no folders.
bool IsSafeTableFileName(std::string_view name);
// Where a table's downloaded copy is kept; empty for a name that cannot be a file name.
std::filesystem::path TableCacheFile(const std::filesystem::path& cacheFolder, std::string_view tableName);

// The tables of `folder`, each with its shipped rows (or its usable cached copy from
// `cacheFolder`), writing its downloads to `cacheFolder`. Problems go to the log as warnings.
// An empty cacheFolder keeps nothing.
std::vector<std::unique_ptr<LocalizationTable>> LoadLocalizationTables(
    const std::filesystem::path& folder, const std::filesystem::path& cacheFolder);

// The user data folder's localization-cache (empty when there is no user data folder).
std::filesystem::path DefaultTableCacheFolder();

// The tables of the engine's data folder (Assets::DataDir()/Localization), with the default
// cache; none, silently, when that folder lists no tables. The facade's loader when none is set.
std::vector<std::unique_ptr<LocalizationTable>> LoadResourceTables();

// Start-up: the facade's tables come from dataDir/Localization, downloads are kept in
// cacheFolder (by default DefaultTableCacheFolder()).
void UseLocalizationFolder(const std::filesystem::path& dataDir, const std::filesystem::path& cacheFolder);
void UseLocalizationFolder(const std::filesystem::path& dataDir);

}  // namespace cv
