#pragma once
// A thin owner of one SQLite connection and its prepared statements, so the stores that use
// SQLite never leak a handle and always bind their values instead of pasting them into SQL.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cv {

class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db(db), stmt(stmt) {}
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool Valid() const { return stmt != nullptr; }

    // Parameters count from 1, as in SQLite.
    void Bind(int index, std::string_view text);
    // The text is not copied: it must stay unchanged until the statement is reset.
    void BindUncopied(int index, std::string_view text);
    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void BindNull(int index);

    // Runs one step: true while a row is available; false when done or failed (see Failed).
    bool Step();
    bool Failed() const { return failedCode != 0; }
    int FailedCode() const { return failedCode; }
    // Ready to run again with new bindings.
    void Reset();

    int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT ...
    std::string ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;

  private:
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int failedCode = 0;
};

class SqliteDatabase {
  public:
    // Frozen: read-only without locks or the -shm file, for a file in a folder that cannot be
    // written (SQLite cannot otherwise read a WAL-mode file there). Only for files nobody writes.
    enum class Mode { ReadWriteCreate, ReadOnly, Frozen };

    SqliteDatabase() = default;
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    // Opens the file (creating it in ReadWriteCreate mode). SQLite reads the file lazily, so a
    // file that is not a database only shows up at the first statement.
    bool Open(const std::filesystem::path& file, Mode mode);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    // True when SQLite could only open the file for reading (a read-only file or folder).
    bool IsReadOnly() const;

    // How long a statement waits for another connection's lock before giving up.
    void SetBusyTimeout(int milliseconds);

    // Runs SQL without parameters (schema, pragmas, transaction control).
    bool Exec(const char* sql);
    SqliteStatement Prepare(const char* sql);

    // The message and code of the latest failure on this connection.
    std::string ErrorMessage() const;
    int ErrorCode() const;
    // A sentence for the player's log built from a result code ("the file is not a database").
    static std::string Describe(int code);

    sqlite3* Handle() const { return db; }

  private:
    sqlite3* db = nullptr;
    int openFailure = 0;
};

}  // namespace cv
