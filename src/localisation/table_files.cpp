/*
 * Turns a folder's JSON list and tab-separated files into tables for the facade, and keeps usable
 * downloads for later starts. The list is parsed and checked entry by entry into settings, and
 * each accepted entry becomes one table: shipped rows first, then a newer downloaded copy over
 * them. The table is then subscribed to its own downloads and enabled last, so that a fetch begun
 * by enabling finds the cache writer in place. Problems are gathered in a vector and logged
 * together; a bad entry or file costs its own data and does not stop the others from loading.
 */
#include "localisation/table_files.h"

#include "common/text.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "engine/assets/assets.h"
#include "localisation/localizator.h"
#include "localisation/utf8_check.h"
#include "persistence/data_directory.h"

namespace cv {
namespace fs = std::filesystem;
namespace {

using Json = nlohmann::json;

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Blank means empty or made up of spaces and the control characters from tab to carriage return
// (tab, line feed, vertical tab, form feed). A non-breaking space in UTF-8 is two bytes outside
// that range, so it counts as text.
bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
}

// Reads single entries of the table list and appends what it finds to the caller's vector, which
// it holds by reference and which must therefore outlive it.
class ListReader {
  public:
    ListReader(std::string file, std::vector<LocalizationFileProblem>& problems)
        : file(std::move(file)), problems(problems) {}

    // Recording an error does not reject anything by itself: the caller must also clear its ok
    // flag or return an empty result. A warning leaves the entry usable.
    void Error(const std::string& path, const std::string& message) { Add(false, path, message); }
    void Warning(const std::string& path, const std::string& message) { Add(true, path, message); }

    // A setting given as one of the names (any case) or as its number.
    template <typename Enum>
    bool ReadEnum(const Json& value, const std::string& path, const std::vector<std::string_view>& names,
                  Enum& out) {
        // The number is the index into names, so names must be listed in the order of the enum's
        // values, starting at 0. For fetchBehaviour both 2 and "oninit" give OnInit; 5, -1 and 2.0
        // fall through to the error, and out keeps its default.
        if (value.is_number_integer()) {
            const auto number = value.get<long long>();
            if (number >= 0 && number < static_cast<long long>(names.size())) {
                out = static_cast<Enum>(number);
                return true;
            }
        } else if (value.is_string()) {
            const std::string text = value.get<std::string>();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (AsciiEqualsIgnoreCase(text, names[i])) {
                    out = static_cast<Enum>(i);
                    return true;
                }
            }
        }
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
        Error(path, "must be one of " + list + " (or its number), not " + value.dump());
        return false;
    }

    // Goes on after most errors, with ok set to false, so that one run reports as many problems of
    // an entry as it can. Settings are returned only if ok is still true at the end. A key that is
    // absent keeps the default of LocalizationTableSettings and is no problem in itself.
    std::optional<LocalizationTableSettings> ReadEntry(const Json& entry, const std::string& path) {
        if (!entry.is_object()) {
            Error(path, "must be an object with the table's settings");
            return std::nullopt;
        }
        LocalizationTableSettings settings;
        bool ok = true;
        const auto text = [&](const char* key, std::string& out) {
            const auto found = entry.find(key);
            if (found == entry.end()) return;
            if (!found->is_string()) {
                Error(path + "." + key, "must be a text");
                ok = false;
                return;
            }
            out = found->get<std::string>();
        };
        text("name", settings.Name);
        text("file", settings.File);
        text("dataUrl", settings.DataUrl);
        if (const auto found = entry.find("keysCompare"); found != entry.end()) {
            // The call stands before "&& ok" on purpose: the other way round, an earlier error
            // would skip it, and a bad value here would go unreported.
            ok =
                ReadEnum(*found, path + ".keysCompare", {"Strict", "IgnoreCase"}, settings.KeysCompare) && ok;
        }
        if (const auto found = entry.find("fetchBehaviour"); found != entry.end()) {
            ok = ReadEnum(*found, path + ".fetchBehaviour",
                          {"Manual", "OnInitIfDevelopmentBuild", "OnInit", "OnEnableIfDevelopmentBuild",
                           "OnEnable"},
                          settings.Fetch) &&
                 ok;
        }
        if (const auto found = entry.find("newLineTokens"); found != entry.end()) {
            if (!found->is_array()) {
                Error(path + ".newLineTokens", "must be a list of texts");
                ok = false;
            } else {
                for (std::size_t i = 0; i < found->size(); ++i) {
                    const Json& token = (*found)[i];
                    const std::string tokenPath = path + ".newLineTokens[" + std::to_string(i) + "]";
                    if (!token.is_string()) {
                        Error(tokenPath, "must be a text");
                        ok = false;
                    } else if (token.get<std::string>().empty()) {
                        // Dropped with a warning only, since leaving out an empty token does not
                        // change how the texts are read.
                        Warning(tokenPath, "an empty token replaces nothing and is left out");
                    } else {
                        settings.NewLineTokens.push_back(token.get<std::string>());
                    }
                }
            }
        }
        if (const auto found = entry.find("timeout"); found != entry.end()) {
            // The type test must come first, because get on a text value would throw. The range is
            // checked as long long before the value is narrowed to int, so 3600 passes, while 3601
            // and 5.0 are errors.
            if (!found->is_number_integer() || found->get<long long>() > 3600 ||
                found->get<long long>() < -3600) {
                Error(path + ".timeout", "must be a whole number of seconds");
                ok = false;
            } else {
                settings.Timeout = found->get<int>();
                // Zero and negative values down to -3600 are still stored as given; only the
                // warning tells the reader of the list.
                if (settings.Timeout <= 0) Warning(path + ".timeout", "is not above 0: downloads wait 5 s");
            }
        }
        for (const auto& [key, value] : entry.items()) {
            // Keys are matched exactly, so a misspelling such as "timeOut" is reported here
            // instead of silently leaving the default in force.
            static const std::set<std::string, std::less<>> Known{
                "name", "file", "keysCompare", "newLineTokens", "fetchBehaviour", "dataUrl", "timeout"};
            if (!Known.contains(key)) Warning(path + "." + key, "unknown setting, ignored");
        }
        // Ends the reading at once, as the messages below quote the name. A name of the wrong type
        // gets two errors: "must be a text" from above, and this one because the name stayed
        // empty.
        if (IsBlank(settings.Name)) {
            Error(path + ".name", "every table needs a name");
            return std::nullopt;
        }
        // Not an error: the table loads and can still download. TableCacheFile gives an empty path
        // for such a name, which switches off both reading and writing of a copy.
        if (!IsSafeTableName(settings.Name)) {
            Warning(path + ".name",
                    "\"" + settings.Name +
                        "\" has characters other than letters, digits, _ and -: its downloads "
                        "are not kept between runs");
        }
        // The file name is joined to the folder later, so anything that could lead out of it
        // rejects the entry.
        if (!settings.File.empty() && !IsSafeTableFileName(settings.File)) {
            Error(path + ".file", "\"" + settings.File +
                                      "\" must be a file name in this folder (letters, digits, "
                                      "_, - and dots, no folders)");
            ok = false;
        }
        // A table needs at least one source of texts. A file alone or an address alone is enough.
        if (settings.File.empty() && IsBlank(settings.DataUrl)) {
            Error(path, "table \"" + settings.Name + "\" has neither a file nor a dataUrl");
            ok = false;
        }
        if (!IsBlank(settings.DataUrl) && settings.DataUrl.rfind("http://", 0) != 0 &&
            settings.DataUrl.rfind("https://", 0) != 0) {
            Warning(path + ".dataUrl", "is not an http:// or https:// address");
        }
        // The two development-build rules are left out because they act as Manual and so start no
        // download.
        const bool fetchesByItself = settings.Fetch == RemoteData::FetchBehaviour::OnInit ||
                                     settings.Fetch == RemoteData::FetchBehaviour::OnEnable;
        if (fetchesByItself && IsBlank(settings.DataUrl)) {
            Warning(path + ".fetchBehaviour", "fetches by itself but the dataUrl is empty");
        }
        if (!ok) return std::nullopt;
        return settings;
    }

  private:
    void Add(bool warning, const std::string& path, const std::string& message) {
        problems.push_back({warning, file, path, message});
    }

    std::string file;
    std::vector<LocalizationFileProblem>& problems;
};

// Errors and warnings go to the log at the same level; the "warning: " prefix from ToString is
// what tells them apart.
void LogProblems(const std::vector<LocalizationFileProblem>& problems) {
    for (const LocalizationFileProblem& p : problems) Log::Warning("Localization: " + p.ToString());
}

// Returns false with the reason in error. When writing or renaming fails, the copy from an earlier
// download stays as it was.
bool WriteCacheFile(const fs::path& file, const std::string& text, std::string& error) {
    if (!EnsureDirectory(file.parent_path(), error)) return false;
    // Written beside and renamed over, so a crash never leaves half a copy behind.
    fs::path temporary = file;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test so that a write still held in the buffer, for example on a full
        // disk, fails here and not after the check. The enclosing block then closes the file,
        // since some platforms refuse to rename an open one.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        // The message must be built before the clean-up, because remove reuses ec and would
        // overwrite the reason for the failed rename.
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

// An empty path drops its part with the colon: a missing list gives "file: message", a bad setting
// "file: tables[0].timeout: message".
std::string LocalizationFileProblem::ToString() const {
    return (IsWarning ? "warning: " : "") + File + (Path.empty() ? "" : ": " + Path) + ": " + Message;
}

// A list that cannot be read or parsed, or has the wrong shape, gives an empty result with one
// error; past that point, errors concern single entries.
std::vector<LocalizationTableSettings> ReadTableList(const fs::path& folder,
                                                     std::vector<LocalizationFileProblem>& problems) {
    const fs::path listFile = folder / TableListFileName;
    ListReader reader(listFile.generic_string(), problems);
    std::vector<LocalizationTableSettings> tables;
    std::ifstream in(listFile, std::ios::binary);
    if (!in) {
        reader.Error("", "cannot be read (the list of localisation tables)");
        return tables;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    try {
        root = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        reader.Error("", std::string("is not valid JSON: ") + e.what());
        return tables;
    }
    // The order of the tests matters: contains guards the subscript, which on a non-const object
    // would insert a null "tables" entry if there were none.
    if (!root.is_object() || !root.contains("tables") || !root["tables"].is_array()) {
        reader.Error("tables",
                     "must be a list of tables: { \"tables\": [ { \"name\": ..., \"file\": ... } ] }");
        return tables;
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "tables") reader.Warning(key, "unknown key, ignored");
    }
    std::set<std::string, std::less<>> names;
    const Json& list = root["tables"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = "tables[" + std::to_string(i) + "]";
        std::optional<LocalizationTableSettings> settings = reader.ReadEntry(list[i], path);
        if (!settings) continue;
        // The first table of a name wins and later ones are dropped. Names are compared exactly,
        // so "Menu" and "menu" are two tables. Only accepted entries are recorded, so a rejected
        // one does not block a later entry with the same name.
        if (!names.insert(settings->Name).second) {
            reader.Error(path + ".name", "a table named \"" + settings->Name + "\" is listed before");
            continue;
        }
        tables.push_back(std::move(*settings));
    }
    return tables;
}

std::optional<RemoteData::Table> ReadTableCells(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Only bad() means a failed read. An empty file sets the fail flag on buffer, not on the
    // input, and goes on as empty text.
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::string text = buffer.str();
    // Editors may put a byte order mark at the start of a UTF-8 file; left in, it would become
    // part of the first header cell.
    if (text.rfind(Utf8Bom, 0) == 0) text.erase(0, Utf8Bom.size());
    return RemoteData::SplitTable(text, '\t');
}

// Separators go between items, never after the last, so no extra empty row appears when the text
// is split again: rows {k, en} and {a, b} become "k", tab, "en", line feed, "a", tab, "b".
std::string TableCellsToText(const RemoteData::Table& cells) {
    std::string out;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        if (r > 0) out += '\n';
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            if (c > 0) out += '\t';
            out += cells[r][c];
        }
    }
    return out;
}

bool CellsNameALanguage(const RemoteData::Table& cells) {
    // Uses the table's own row filter, so the header is found as it is when a table is loaded. No
    // new line tokens are passed, as they have no part in this question.
    const std::vector<LocalizationTable::LocalizationRow> rows = LocalizationTable::FilterRows(cells, {});
    return !rows.empty() && !LocalizationTable::HeaderLanguages(rows.front().Values).empty();
}

bool IsSafeTableName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // Plain ASCII ranges keep the answer independent of the locale; letters outside ASCII are
        // refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool IsSafeTableFileName(std::string_view name) {
    // The rule on the first character shuts out ".", ".." and hidden files. "menu.en.tsv" passes,
    // "../menu.tsv" fails here, and "sub/menu.tsv" fails in the loop at the slash.
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    for (char c : name) {
        if (c != '.' && !IsSafeTableName(std::string_view(&c, 1))) return false;
    }
    return true;
}

fs::path TableCacheFile(const fs::path& cacheFolder, std::string_view tableName) {
    // An empty path is the signal for "no copy", which callers must test before using the result.
    if (cacheFolder.empty() || !IsSafeTableName(tableName)) return {};
    return cacheFolder / (std::string(tableName) + ".tsv");
}

std::vector<std::unique_ptr<LocalizationTable>> LoadLocalizationTables(const fs::path& folder,
                                                                       const fs::path& cacheFolder) {
    std::vector<LocalizationFileProblem> problems;
    const std::vector<LocalizationTableSettings> list = ReadTableList(folder, problems);
    LogProblems(problems);

    std::vector<std::unique_ptr<LocalizationTable>> tables;
    for (const LocalizationTableSettings& settings : list) {
        auto table = std::make_unique<LocalizationTable>(settings.Name);
        table->keysCompare = settings.KeysCompare;
        table->newLineTokens = settings.NewLineTokens;
        table->fetchBehaviour = settings.Fetch;
        table->dataUrl = settings.DataUrl;
        table->timeout = settings.Timeout;

        if (!settings.File.empty()) {
            const fs::path file = folder / settings.File;
            std::string error;
            // Unreadable and badly encoded files share the warning below: cells without a value
            // means error holds the reason, otherwise the encoding is at fault. Either way the
            // table stays in the list without shipped rows, and a copy or download can still fill
            // it.
            if (const auto cells = ReadTableCells(file, error); cells && !FirstInvalidUtf8Cell(*cells)) {
                table->SetRows(*cells);
            } else {
                Log::Warning("Localization: " + file.generic_string() + ": " +
                             (cells ? std::string("is not valid UTF-8; its texts are not used") : error));
            }
        }

        const fs::path cacheFile = TableCacheFile(cacheFolder, settings.Name);
        // Passing an error code keeps these file queries from throwing. Equal times count in
        // favour of the copy, and a table with no shipped file on disk uses its copy whatever its
        // age.
        std::error_code ec;
        // A copy older than the shipped file predates a game update, which may have added
        // texts: the shipped table wins until the next download.
        const bool cacheIsNewer = !cacheFile.empty() && fs::exists(cacheFile, ec) &&
                                  (settings.File.empty() || !fs::exists(folder / settings.File, ec) ||
                                   fs::last_write_time(cacheFile, ec) >= fs::last_write_time(folder / settings.File, ec));
        if (!cacheFile.empty() && fs::exists(cacheFile, ec) && !cacheIsNewer) {
            Log::Info("Localization: table '" + settings.Name +
                      "' uses the shipped texts, newer than the copy downloaded earlier");
        } else if (cacheIsNewer) {
            // Doubles as the verdict on the content: the two checks below fill it, so the copy is
            // used only if it was read and error is still empty.
            std::string error;
            const auto cells = ReadTableCells(cacheFile, error);
            if (cells && FirstInvalidUtf8Cell(*cells)) {
                error = "is not valid UTF-8";
            } else if (cells && !CellsNameALanguage(*cells)) {
                error = "names no language";
            }
            if (cells && error.empty()) {
                // Replaces the shipped rows set above. A rejected copy never gets here, which is
                // why those rows are loaded first.
                table->SetRows(*cells);
                Log::Info("Localization: table '" + settings.Name + "' uses the copy downloaded earlier");
            } else {
                Log::Warning("Localization: " + cacheFile.generic_string() + ": " + error +
                             "; the downloaded copy is ignored and the shipped texts are used");
            }
        }

        if (!cacheFile.empty()) {
            const std::string name = settings.Name;
            // The path and name are captured by value because the handler runs when a download
            // arrives, long after this loop's locals are gone.
            table->OnTableDownloaded.Subscribe([cacheFile, name](const RemoteData::Table& cells) {
                // An error page or a half-edited sheet must not replace a good copy.
                if (!CellsNameALanguage(cells)) {
                    Log::Warning("Localization: the download of table '" + name +
                                 "' names no language and is not kept");
                    return;
                }
                std::string error;
                if (!WriteCacheFile(cacheFile, TableCellsToText(cells), error)) {
                    Log::Warning("Localization: the download of table '" + name + "' is not kept: " + error);
                }
            });
        }
        // Loaded: a table that fetches whenever it is enabled starts now.
        table->OnEnable();
        tables.push_back(std::move(table));
    }
    return tables;
}

void UseLocalizationFolder(const fs::path& dataDir, const fs::path& cacheFolder) {
    const fs::path folder = dataDir / LocalizationFolderName;
    // Hands over a loader, not tables. It holds its own copies of both paths, so it can be called
    // after the arguments have gone.
    Localizator::SetTableLoader(
        [folder, cacheFolder] { return LoadLocalizationTables(folder, cacheFolder); });
}

fs::path DefaultTableCacheFolder() {
    const fs::path userFolder = DataDirectory();
    // Without this test, an empty user folder would give the relative path "localization-cache",
    // and copies would land in the working directory.
    return userFolder.empty() ? fs::path() : userFolder / TableCacheFolderName;
}

std::vector<std::unique_ptr<LocalizationTable>> LoadResourceTables() {
    const fs::path folder = Assets::DataDir() / LocalizationFolderName;
    std::error_code ec;
    // Checked beforehand because ReadTableList reports a missing list as an error, whereas here
    // having no tables is a normal case.
    if (!fs::exists(folder / TableListFileName, ec)) return {};
    return LoadLocalizationTables(folder, DefaultTableCacheFolder());
}

void UseLocalizationFolder(const fs::path& dataDir) {
    UseLocalizationFolder(dataDir, DefaultTableCacheFolder());
}

}  // namespace cv
