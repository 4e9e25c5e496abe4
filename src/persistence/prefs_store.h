#pragma once
// The key-value preference store: string, integer and float values kept in the SQLite file
// prefs.sqlite3 (table prefs). Changes are made in memory; Save() writes all of them to the
// file in one transaction, so a crash during a save leaves the previous save whole.
//
// Opening only reads. The file is first written by the first Save() (the switch to WAL mode
// included), so a file that cannot be used (not a database, locked, damaged), or that holds
// something the game cannot read, is never changed by starting the game. The store then holds
// what it could read, reports the reason through Error() and ProblemKind(), and every Save() of
// an unopened store fails.
//
// The same file keeps the ring of save backups (backup_ring.h), written inside a save.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "persistence/backup_ring.h"
#include "persistence/sqlite_database.h"

namespace cv {

class PrefsStore {
  public:
    static constexpr const char* FileName = "prefs.sqlite3";

    using Value = std::variant<std::string, int, float>;

    // Why the store cannot be used, or the latest save failed.
    enum class Problem {
        None,
        NoDataFolder,       // no folder is known to keep the file in
        FolderUnavailable,  // the folder cannot be made, or no file can be created in it
        ReadOnly,           // the file reads but cannot be written (file or folder read-only)
        Locked,             // another program holds the file
        NotADatabase,
        Damaged,
        DiskFull,
        Other,
    };

    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The store the game shares: prefs.sqlite3 in the data folder, opened on first use.
    static PrefsStore& Shared();
    // Replaces the shared store (tests); nullptr makes the next Shared() open the data folder's file.
    static void SetShared(std::shared_ptr<PrefsStore> store);

    const std::filesystem::path& File() const { return file; }
    // The file was there when the store was opened (a save may exist, readable or not).
    bool FileExisted() const { return fileExisted; }
    // The file was read (its values are available).
    bool IsOpen() const { return db.IsOpen(); }
    // The file was read but cannot be written (read-only file or folder): every Save() fails.
    bool IsReadOnly() const { return readOnly; }
    // The latest failure, naming the file; empty when the last open and save went well.
    const std::string& Error() const { return error; }
    Problem ProblemKind() const { return problem; }

    // Closes the file and reads it again from scratch (after the player fixed what was wrong).
    // Unsaved changes are dropped.
    void Reopen();

    // Getters answer the default when the key is missing or holds another kind of value.
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;
    // The stored value of any kind; none when the key is missing (or unreadable, see below).
    const Value* Find(std::string_view key) const;
    // Why a key that is in the file could not be read (a type the store does not know, no
    // value); none for a key that was read or is absent. Setting or deleting the key clears it.
    const std::string* UnreadableReason(std::string_view key) const;
    // The bytes stored under the key as they are in the file, whatever their type (none when the
    // key is absent or holds no value). For keeping a copy of something unreadable.
    std::optional<std::string> RawValue(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful save, in one transaction. False (with
    // Error() set) when nothing could be written; the changes are kept for the next attempt.
    bool Save();
    bool HasUnsavedChanges() const { return cleared || !pending.empty() || pendingBackup.has_value(); }

    // The next Save() also adds `text` to the backup ring, in the same transaction.
    void AddBackupToNextSave(SaveBackup info, std::string text);
    // The ring, newest first (empty when the file is not open or has none).
    std::vector<SaveBackup> Backups();
    std::optional<std::string> BackupText(std::int64_t id);

  private:
    void Open();
    bool OpenFrozen();
    bool WalHasChanges() const;
    bool Load();
    bool Prepare();
    void Fail(Problem kind, const std::string& what);
    static Problem Classify(int sqliteCode, bool writing);
    bool WriteChanges();
    template <typename T>
    void Set(std::string_view key, T&& value);
    void MarkChanged(std::string_view key, bool deleted);

    std::filesystem::path file;
    SqliteDatabase db;
    // Prepared on the first save and kept (declared after db: finalized before it closes).
    SqliteStatement upsert;
    SqliteStatement remove;
    bool fileExisted = false;
    bool readOnly = false;
    bool prepared = false;  // WAL mode and the tables are in place (first save)
    std::string error;
    Problem problem = Problem::None;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::string, std::less<>> unreadable;
    // Keys changed since the last save, each with whether it was deleted; the values to write
    // are read from `values` (a save is often one large text: it is not copied again).
    std::map<std::string, bool, std::less<>> pending;
    bool cleared = false;  // DeleteAll since the last save
    struct PendingBackup {
        SaveBackup info;
        std::string text;
    };
    std::optional<PendingBackup> pendingBackup;
};

}  // namespace cv
