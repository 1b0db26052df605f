/*
 * Owns one sqlite3 connection handle. Moving an object hands the pointer over and nulls the
 * source, so only one object ever closes a given connection. open closes any earlier connection
 * first. The error accessors still answer when nothing is open, with SQLITE_CANTOPEN and "not
 * open".
 */
#include "trading/MVSqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

MVSqliteDatabase::~MVSqliteDatabase() { close(); }

MVSqliteDatabase::MVSqliteDatabase(MVSqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

MVSqliteDatabase& MVSqliteDatabase::operator=(MVSqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

bool MVSqliteDatabase::open(const std::string& path) {
    close();
    sqlite3* db = nullptr;
    // NOMUTEX opens the connection without SQLite's own serializing mutex, so one connection must
    // not be used by two threads at the same time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);  // a handle comes back even on failure
        return false;
    }
    sqlite3_extended_result_codes(db, 0);
    db_ = db;
    return true;
}

void MVSqliteDatabase::close() {
    if (db_) {
        // close_v2 keeps the connection alive as a zombie until any still-unfinalised statements
        // are finalised, instead of failing because they exist.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool MVSqliteDatabase::execute(const std::string& sql) {
    if (!db_) return false;
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Masking with 0xff keeps only the low byte, which is where an extended result code carries its
// primary code.
int MVSqliteDatabase::lastErrorCode() const { return db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_CANTOPEN; }

std::string MVSqliteDatabase::lastErrorMessage() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }
