#pragma once
// The key-value preference store: string, integer and float values kept in the SQLite file
// prefs.sqlite3 (table prefs). Changes are made in memory; Save() writes all of them to the
// file in one transaction, so a crash during a save leaves the previous save whole.
//
// A file that cannot be used (not a database, locked, damaged) is never written to: the store
// then holds what it could read, reports the reason through Error(), and every Save() fails.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "persistence/sqlite_database.h"

namespace cv {

class PrefsStore {
  public:
    static constexpr const char* FileName = "prefs.sqlite3";

    using Value = std::variant<std::string, int, float>;

    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The store the game shares: prefs.sqlite3 in the data folder, opened on first use.
    static PrefsStore& Shared();
    // Replaces the shared store (tests); nullptr makes the next Shared() open the data folder's file.
    static void SetShared(std::shared_ptr<PrefsStore> store);

    const std::filesystem::path& File() const { return file; }
    // The file was read (its values are available).
    bool IsOpen() const { return db.IsOpen(); }
    // The file was read but cannot be written (read-only file or folder): every Save() fails.
    bool IsReadOnly() const { return readOnly; }
    // The latest failure, naming the file; empty when the last open and save went well.
    const std::string& Error() const { return error; }

    // Getters answer the default when the key is missing or holds another kind of value.
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;
    // The stored value of any kind; none when the key is missing.
    const Value* Find(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful save, in one transaction. False (with
    // Error() set) when nothing could be written; the changes are kept for the next attempt.
    bool Save();
    bool HasUnsavedChanges() const { return cleared || !pending.empty(); }

  private:
    void Open();
    bool Load();
    void Fail(const std::string& what);
    bool WriteChanges();
    template <typename T>
    void Set(std::string_view key, T&& value);
    void MarkChanged(std::string_view key, bool deleted);

    std::filesystem::path file;
    SqliteDatabase db;
    // Prepared on the first save and kept (declared after db: finalized before it closes).
    SqliteStatement upsert;
    SqliteStatement remove;
    bool readOnly = false;
    std::string error;
    std::map<std::string, Value, std::less<>> values;
    // Keys changed since the last save, each with whether it was deleted; the values to write
    // are read from `values` (a save is often one large text: it is not copied again).
    std::map<std::string, bool, std::less<>> pending;
    bool cleared = false;  // DeleteAll since the last save
};

}  // namespace cv
