/*
 * Owns SQLite connections and prepared statements so that each handle has one holder, which closes
 * or finalizes it when destroyed or assigned over, while a move leaves the source empty. A caller
 * opens a database, prepares a statement, binds values, steps until false, reads columns after
 * each row, and resets before another run. Failures come back as false, an empty statement or a
 * stored code, and Describe puts result codes into words. Calls on an empty statement or a closed
 * database do nothing or return a neutral value, except that Step records misuse.
 */
#include "persistence/sqlite_database.h"

#include <sqlite3.h>

#include <utility>

namespace cv {
namespace {

// "file:" + the path with the characters a URI gives a meaning to escaped, + "?immutable=1".
std::string FrozenUri(const std::filesystem::path& file) {
    // The path is walked as unsigned bytes, since a negative char would break the range tests and
    // index outside the table. '#' is 0x23, so it becomes "%23", and "a#1.db" gives
    // "file:a%231.db?immutable=1". Left unescaped, '?' or '#' would end the path early.
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db(std::exchange(other.db, nullptr)),
      stmt(std::exchange(other.stmt, nullptr)),
      failedCode(std::exchange(other.failedCode, 0)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The old statement must be finalized before its pointer is overwritten, or it would leak.
        // The self-assignment test keeps this from destroying the statement being moved.
        if (stmt) sqlite3_finalize(stmt);
        db = std::exchange(other.db, nullptr);
        stmt = std::exchange(other.stmt, nullptr);
        failedCode = std::exchange(other.failedCode, 0);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    if (stmt) sqlite3_finalize(stmt);
}

void SqliteStatement::Bind(int index, std::string_view text) {
    if (!stmt) return;
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away right
    // after this call.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindUncopied(int index, std::string_view text) {
    if (!stmt) return;
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    if (stmt) sqlite3_bind_int64(stmt, index, value);
}

void SqliteStatement::Bind(int index, double value) {
    if (stmt) sqlite3_bind_double(stmt, index, value);
}

void SqliteStatement::BindNull(int index) {
    if (stmt) sqlite3_bind_null(stmt, index);
}

bool SqliteStatement::Step() {
    if (!stmt) {
        // Recorded so that a loop over a statement that failed to prepare ends with Failed() true,
        // instead of looking like a query without rows.
        failedCode = SQLITE_MISUSE;
        return false;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) failedCode = rc;
    return false;
}

void SqliteStatement::Reset() {
    if (!stmt) return;
    sqlite3_reset(stmt);
    // sqlite3_reset keeps the bound values. Clearing them turns any parameter not bound again into
    // NULL and drops pointers left by BindUncopied.
    sqlite3_clear_bindings(stmt);
    failedCode = 0;
}

int SqliteStatement::ColumnType(int column) const {
    return stmt ? sqlite3_column_type(stmt, column) : SQLITE_NULL;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!stmt) return {};
    // The text must be fetched before its size: the first call may convert the value to UTF-8, and
    // the byte count then refers to the converted form. Passing the size on keeps embedded zero
    // bytes, and SQL NULL comes back as an empty string.
    const auto* text = sqlite3_column_text(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return stmt ? sqlite3_column_int64(stmt, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
    return stmt ? sqlite3_column_double(stmt, column) : 0.0;
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db(std::exchange(other.db, nullptr)), openFailure(std::exchange(other.openFailure, 0)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        Close();
        db = std::exchange(other.db, nullptr);
        openFailure = std::exchange(other.openFailure, 0);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

bool SqliteDatabase::Open(const std::filesystem::path& file, Mode mode) {
    Close();
    int flags = mode == Mode::ReadWriteCreate ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
    std::string name = file.string();
    if (mode == Mode::Frozen) {
        flags |= SQLITE_OPEN_URI;
        name = FrozenUri(file);
    }
    sqlite3* handle = nullptr;
    // SQLITE_OPEN_NOMUTEX turns off the connection's own locking, so two threads must not use it
    // at the same time.
    const int rc = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        openFailure = rc;
        // SQLite usually hands back a handle even when opening fails, and it has to be closed. The
        // code is kept in openFailure because db stays null and cannot be asked later.
        if (handle) sqlite3_close(handle);
        return false;
    }
    openFailure = 0;
    db = handle;
    sqlite3_extended_result_codes(db, 0);
    return true;
}

void SqliteDatabase::Close() {
    if (db) {
        // Statements are owned by their callers and must be gone by now; close_v2 tolerates
        // stragglers instead of failing.
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

bool SqliteDatabase::IsReadOnly() const {
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, hence
    // the exact comparison.
    return db && sqlite3_db_readonly(db, "main") == 1;
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    if (db) sqlite3_busy_timeout(db, milliseconds);
}

bool SqliteDatabase::Exec(const char* sql) {
    if (!db) return false;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::Prepare(const char* sql) {
    if (!db) return {};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        if (stmt) sqlite3_finalize(stmt);
        // The reason stays on the connection, so ErrorMessage must be read before another call
        // replaces it.
        return {};
    }
    return SqliteStatement(db, stmt);
}

std::string SqliteDatabase::ErrorMessage() const {
    // Without a connection, the code of the last failed Open is used; if no Open has failed, the
    // answer is SQLITE_CANTOPEN.
    if (!db) return Describe(openFailure == 0 ? SQLITE_CANTOPEN : openFailure);
    return sqlite3_errmsg(db);
}

int SqliteDatabase::ErrorCode() const {
    if (!db) return openFailure == 0 ? SQLITE_CANTOPEN : openFailure;
    return sqlite3_errcode(db) & 0xff;
}

std::string SqliteDatabase::Describe(int code) {
    // The low byte holds the primary code, so extended codes share a sentence:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "it is not a database";
        case SQLITE_CORRUPT:
            return "it is damaged";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "it is locked by another program";
        case SQLITE_READONLY:
            return "it is read-only";
        case SQLITE_CANTOPEN:
            return "it cannot be opened";
        case SQLITE_PERM:
            return "access to it is denied";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_IOERR:
            return "the disk reported an error";
        default:
            return sqlite3_errstr(code);
    }
}

}  // namespace cv
