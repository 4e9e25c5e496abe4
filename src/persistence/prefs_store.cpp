#include "persistence/prefs_store.h"

#include <sqlite3.h>

#include <utility>

#include "common/log.h"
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

void PrefsStore::Fail(const std::string& what) {
    error = "Preferences file " + (file.empty() ? std::string("(none)") : file.string()) + ": " + what;
    Log::Error(error);
}

void PrefsStore::Open() {
    if (file.empty()) {
        Fail("no data folder is known (set CAT_VILLAGE_DATA_DIR or HOME); nothing will be saved");
        return;
    }
    std::string dirError;
    if (file.has_parent_path() && !EnsureDirectory(file.parent_path(), dirError)) {
        Fail(dirError + "; nothing will be saved");
        return;
    }
    if (!db.Open(file, SqliteDatabase::Mode::ReadWriteCreate)) {
        Fail(SqliteDatabase::Describe(db.ErrorCode()) + "; nothing will be saved");
        return;
    }
    db.SetBusyTimeout(BusyTimeoutMs);
    readOnly = db.IsReadOnly();
    if (!Load()) {
        const int code = db.ErrorCode();
        const std::string detail = db.ErrorMessage();
        db.Close();
        values.clear();
        Fail(SqliteDatabase::Describe(code) + " (" + detail +
             "); it was left as it was and nothing will be saved");
        return;
    }
    if (readOnly) Fail("it is read-only; changes cannot be saved");
}

bool PrefsStore::Load() {
    // The first statement is where SQLite finds out whether the file is a database at all.
    if (!db.Exec("SELECT count(*) FROM sqlite_master")) return false;
    if (!readOnly) {
        // WAL keeps readers and the writer apart, and a torn write never reaches the main file.
        if (!db.Exec("PRAGMA journal_mode=WAL")) return false;
        if (!db.Exec("PRAGMA synchronous=FULL")) return false;
        if (!db.Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                     "value)")) {
            return false;
        }
    } else {
        // A read-only file without the table simply holds no preferences.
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
        if (type == TypeString) {
            values[std::move(key)] = select.ColumnText(2);
        } else if (type == TypeInt) {
            values[std::move(key)] = static_cast<int>(select.ColumnInt(2));
        } else if (type == TypeFloat) {
            values[std::move(key)] = static_cast<float>(select.ColumnDouble(2));
        } else {
            // Left in the file untouched: only keys that are set or deleted are ever written.
            Log::Warning("Preferences file " + file.string() + ": key \"" + key +
                         "\" has an unknown type \"" + type + "\" and is ignored");
        }
    }
    return !select.Failed();
}

void PrefsStore::MarkChanged(std::string_view key, bool deleted) {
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

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    MarkChanged(key, true);
}

void PrefsStore::DeleteAll() {
    values.clear();
    pending.clear();
    cleared = true;
}

bool PrefsStore::Save() {
    if (!db.IsOpen()) {
        // The open failure stays the reason; say again that nothing was written.
        if (error.empty())
            Fail("it is not open; nothing was saved");
        else
            Log::Error(error);
        return false;
    }
    if (readOnly) {
        Fail("it is read-only; the changes were not saved");
        return false;
    }
    if (!HasUnsavedChanges()) return true;
    if (!WriteChanges()) return false;
    pending.clear();
    cleared = false;
    error.clear();
    return true;
}

bool PrefsStore::WriteChanges() {
    auto failWith = [this](int code) {
        const std::string detail = db.ErrorMessage();
        db.Exec("ROLLBACK");
        Fail(SqliteDatabase::Describe(code) + " (" + detail +
             "); the previous save was kept and the changes are "
             "not saved yet");
        return false;
    };
    // IMMEDIATE takes the write lock now, so a lock held elsewhere fails here, before any change.
    if (!db.Exec("BEGIN IMMEDIATE")) {
        const int code = db.ErrorCode();
        Fail(SqliteDatabase::Describe(code) + " (" + db.ErrorMessage() +
             "); the previous save was kept and the "
             "changes are not saved yet");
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
    if (!db.Exec("COMMIT")) return failWith(db.ErrorCode());
    return true;
}

}  // namespace cv
