#include "persistence/prefs_store.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "common/log.h"
#include "persistence/browser_storage.h"
#include "persistence/data_directory.h"

namespace cv {
namespace {

constexpr int BusyTimeoutMs = 300;

constexpr const char* TypeString = "string";
constexpr const char* TypeInt = "int";
constexpr const char* TypeFloat = "float";

std::shared_ptr<PrefsStore>& SharedSlot() {
    static std::shared_ptr<PrefsStore> store;
    return store;
}

template <typename T>
const T* Typed(const std::map<std::string, PrefsStore::Value, std::less<>>& values, std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file(std::move(file)) {
    Open();
}

PrefsStore::~PrefsStore() = default;

PrefsStore& PrefsStore::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        const std::filesystem::path dir = DataDirectory();
        slot = std::make_shared<PrefsStore>(dir.empty() ? std::filesystem::path() : dir / FileName);
    }
    return *slot;
}

void PrefsStore::SetShared(std::shared_ptr<PrefsStore> store) {
    SharedSlot() = std::move(store);
}

void PrefsStore::Fail(Problem kind, const std::string& what) {
    problem = kind;
    error = "Preferences file " + (file.empty() ? std::string("(none)") : file.string()) + ": " + what;
    Log::Error(error);
}

PrefsStore::Problem PrefsStore::Classify(int code, bool writing) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return Problem::NotADatabase;
        case SQLITE_CORRUPT:
            return Problem::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Problem::Locked;
        case SQLITE_FULL:
            return Problem::DiskFull;
        case SQLITE_READONLY:
            return Problem::ReadOnly;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            // Writing needs the journal files next to the save: a folder that refuses them is
            // read-only for the game.
            return writing ? Problem::ReadOnly : Problem::Other;
        default:
            return Problem::Other;
    }
}

void PrefsStore::Open() {
    if (file.empty()) {
        Fail(Problem::NoDataFolder, "no data folder is known (set CAT_VILLAGE_DATA_DIR or HOME); nothing will be saved");
        return;
    }
    std::string dirError;
    if (file.has_parent_path() && !EnsureDirectory(file.parent_path(), dirError)) {
        Fail(Problem::FolderUnavailable, dirError + "; nothing will be saved");
        return;
    }
    std::error_code ec;
    fileExisted = std::filesystem::exists(file, ec);
    if (!db.Open(file, SqliteDatabase::Mode::ReadWriteCreate)) {
        const int code = db.ErrorCode();
        if (!fileExisted) {
            Fail(Problem::FolderUnavailable, "no file can be made in its folder (" + SqliteDatabase::Describe(code) +
                                                 "); nothing will be saved");
            return;
        }
        Fail(Classify(code, false), SqliteDatabase::Describe(code) + "; it was left as it was and nothing will be saved");
        return;
    }
    db.SetBusyTimeout(BusyTimeoutMs);
    readOnly = db.IsReadOnly();
    if (!Load()) {
        const int code = db.ErrorCode();
        const std::string detail = db.ErrorMessage();
        db.Close();
        values.clear();
        unreadable.clear();
        // A WAL-mode file needs its -shm file beside it; in a folder that cannot be written SQLite
        // cannot make one, so the file is read as it stands on disk instead.
        const bool cannotMakeShm = (code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY;
        if (cannotMakeShm && fileExisted) {
            if (WalHasChanges()) {
                // Its last changes wait in the -wal file, which only a writable folder lets SQLite use.
                Fail(Problem::Other, "its folder is read-only and its last changes are still in " + file.string() +
                                         "-wal; it was left as it was and nothing will be saved");
                return;
            }
            if (OpenFrozen()) {
                Fail(Problem::ReadOnly, "its folder is read-only; changes cannot be saved");
                return;
            }
        }
        Fail(Classify(code, false), SqliteDatabase::Describe(code) + " (" + detail +
                                        "); it was left as it was and nothing will be saved");
        return;
    }
    if (readOnly) Fail(Problem::ReadOnly, "it is read-only; changes cannot be saved");
}

bool PrefsStore::WalHasChanges() const {
    std::error_code ec;
    const std::filesystem::path wal = file.string() + "-wal";
    return std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
}

bool PrefsStore::OpenFrozen() {
    // Changes still waiting in the -wal file would be passed over by a frozen read.
    if (WalHasChanges()) return false;
    if (!db.Open(file, SqliteDatabase::Mode::Frozen)) return false;
    readOnly = true;
    if (Load()) return true;
    db.Close();
    values.clear();
    unreadable.clear();
    return false;
}

void PrefsStore::Reopen() {
    upsert = SqliteStatement();
    remove = SqliteStatement();
    db.Close();
    values.clear();
    unreadable.clear();
    pending.clear();
    cleared = false;
    pendingBackup.reset();
    fileExisted = false;
    readOnly = false;
    prepared = false;
    error.clear();
    problem = Problem::None;
    Open();
}

bool PrefsStore::Load() {
    // Only reads: a file is not changed before the game knows it can use what it holds. The
    // first statement is where SQLite finds out whether the file is a database at all.
    if (!db.Exec("SELECT count(*) FROM sqlite_master")) return false;
    {
        // A file without the table (new, or empty) simply holds no preferences.
        auto probe = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (!probe.Valid()) return false;
        const bool hasTable = probe.Step();
        if (probe.Failed()) return false;
        if (!hasTable) return true;
    }
    auto select = db.Prepare("SELECT key, type, value FROM prefs");
    if (!select.Valid()) return false;
    while (select.Step()) {
        std::string key = select.ColumnText(0);
        const std::string type = select.ColumnText(1);
        const bool known = type == TypeString || type == TypeInt || type == TypeFloat;
        std::string why;
        if (!known) {
            why = "it has the unknown type \"" + type + "\"";
        } else if (select.ColumnType(2) == SQLITE_NULL) {
            why = "it holds no value";
        } else if (type == TypeString) {
            values[std::move(key)] = select.ColumnText(2);
            continue;
        } else if (type == TypeInt) {
            values[std::move(key)] = static_cast<int>(select.ColumnInt(2));
            continue;
        } else {
            values[std::move(key)] = static_cast<float>(select.ColumnDouble(2));
            continue;
        }
        // Left in the file untouched: only keys that are set or deleted are ever written.
        Log::Warning("Preferences file " + file.string() + ": key \"" + key + "\" cannot be read (" + why +
                     ") and is ignored");
        unreadable[std::move(key)] = std::move(why);
    }
    return !select.Failed();
}

bool PrefsStore::Prepare() {
    if (prepared) return true;
    // Large pages for a new file (an existing one keeps its own): a late-game save of a megabyte
    // is then a few dozen page writes instead of hundreds. It must come before the journal mode.
    if (!db.Exec("PRAGMA page_size=65536")) return false;
    // WAL keeps readers and the writer apart, and a torn write never reaches the main file. In the
    // browser the folder is copied into the browser's storage after each commit instead: a
    // rollback journal leaves the database alone in the folder between commits, while a WAL file
    // copied beside a main file of another moment would not match it. The file format is the same.
    const char* journal = browser_storage::Active() ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
    if (!db.Exec(journal)) return false;
    if (!db.Exec("PRAGMA synchronous=FULL")) return false;
    if (!db.Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"))
        return false;
    if (!backup_ring::EnsureTable(db)) return false;
    prepared = true;
    return true;
}

void PrefsStore::MarkChanged(std::string_view key, bool deleted) {
    if (const auto bad = unreadable.find(key); bad != unreadable.end()) unreadable.erase(bad);
    const auto change = pending.find(key);
    if (change == pending.end())
        pending.emplace(std::string(key), deleted);
    else
        change->second = deleted;
}

template <typename T>
void PrefsStore::Set(std::string_view key, T&& value) {
    auto it = values.find(key);
    if (it == values.end()) it = values.emplace(std::string(key), Value()).first;
    it->second = std::forward<T>(value);
    MarkChanged(key, false);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    // Assigned in place, so an existing text of about the same length reuses its buffer.
    const auto it = values.find(key);
    if (it != values.end()) {
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);
            MarkChanged(key, false);
            return;
        }
    }
    Set(key, std::string(value));
}
void PrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Typed<std::string>(values, key);
    return v ? *v : std::string(defaultValue);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* v = Typed<int>(values, key);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Typed<float>(values, key);
    return v ? *v : defaultValue;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

const std::string* PrefsStore::UnreadableReason(std::string_view key) const {
    const auto it = unreadable.find(key);
    return it == unreadable.end() ? nullptr : &it->second;
}

std::optional<std::string> PrefsStore::RawValue(std::string_view key) {
    if (!db.IsOpen()) return std::nullopt;
    auto select = db.Prepare("SELECT CAST(value AS BLOB) FROM prefs WHERE key = ?1");
    if (!select.Valid()) return std::nullopt;
    select.Bind(1, key);
    if (!select.Step() || select.ColumnType(0) == SQLITE_NULL) return std::nullopt;
    return select.ColumnText(0);
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    MarkChanged(key, true);
}

void PrefsStore::DeleteAll() {
    values.clear();
    unreadable.clear();
    pending.clear();
    cleared = true;
}

void PrefsStore::AddBackupToNextSave(SaveBackup info, std::string text) {
    pendingBackup = PendingBackup{std::move(info), std::move(text)};
}

std::vector<SaveBackup> PrefsStore::Backups() {
    return backup_ring::List(db);
}

std::optional<std::string> PrefsStore::BackupText(std::int64_t id) {
    return backup_ring::Text(db, id);
}

bool PrefsStore::Save() {
    if (!db.IsOpen()) {
        // The open failure stays the reason; say again that nothing was written.
        if (error.empty())
            Fail(Problem::Other, "it is not open; nothing was saved");
        else
            Log::Error(error);
        return false;
    }
    if (readOnly) {
        Fail(Problem::ReadOnly, "it is read-only; the changes were not saved");
        return false;
    }
    if (!HasUnsavedChanges()) return true;
    if (!Prepare()) {
        const int code = db.ErrorCode();
        Fail(Classify(code, true), SqliteDatabase::Describe(code) + " (" + db.ErrorMessage() +
                                       "); the previous save was kept and the changes are not saved yet");
        return false;
    }
    if (!WriteChanges()) return false;
    // In the browser the commit lives in memory until the folder is written back.
    browser_storage::RequestWriteBack();
    pending.clear();
    cleared = false;
    pendingBackup.reset();
    error.clear();
    problem = Problem::None;
    return true;
}

bool PrefsStore::WriteChanges() {
    auto failWith = [this](int code) {
        const std::string detail = db.ErrorMessage();
        db.Exec("ROLLBACK");
        Fail(Classify(code, true), SqliteDatabase::Describe(code) + " (" + detail +
                                       "); the previous save was kept and the changes are not saved yet");
        return false;
    };
    // IMMEDIATE takes the write lock now, so a lock held elsewhere fails here, before any change.
    if (!db.Exec("BEGIN IMMEDIATE")) {
        const int code = db.ErrorCode();
        Fail(Classify(code, true), SqliteDatabase::Describe(code) + " (" + db.ErrorMessage() +
                                       "); the previous save was kept and the changes are not saved yet");
        return false;
    }
    if (cleared && !db.Exec("DELETE FROM prefs")) return failWith(db.ErrorCode());

    if (!upsert.Valid()) {
        upsert = db.Prepare(
            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    }
    if (!remove.Valid()) remove = db.Prepare("DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Valid() || !remove.Valid()) return failWith(db.ErrorCode());

    for (const auto& [key, deleted] : pending) {
        const auto found = values.find(key);
        const Value* value = deleted || found == values.end() ? nullptr : &found->second;
        SqliteStatement& stmt = value ? upsert : remove;
        stmt.Reset();
        // Bound without a copy: the key and the value stay put until the step is done.
        stmt.BindUncopied(1, key);
        if (value) {
            if (const auto* s = std::get_if<std::string>(value)) {
                stmt.BindUncopied(2, TypeString);
                stmt.BindUncopied(3, *s);
            } else if (const auto* i = std::get_if<int>(value)) {
                stmt.BindUncopied(2, TypeInt);
                stmt.Bind(3, static_cast<std::int64_t>(*i));
            } else {
                stmt.BindUncopied(2, TypeFloat);
                stmt.Bind(3, static_cast<double>(std::get<float>(*value)));
            }
        }
        stmt.Step();
        if (stmt.Failed()) return failWith(stmt.FailedCode());
    }
    upsert.Reset();
    remove.Reset();
    if (pendingBackup && !backup_ring::Add(db, pendingBackup->info, pendingBackup->text))
        return failWith(db.ErrorCode());
    if (!db.Exec("COMMIT")) return failWith(db.ErrorCode());
    return true;
}

}  // namespace cv
