#pragma once
#include <memory>
#include <string>

struct sqlite3;

// One open SQLite connection, closed when the object goes.
class MVSqliteDatabase {
public:
    MVSqliteDatabase() = default;
    ~MVSqliteDatabase();
    MVSqliteDatabase(MVSqliteDatabase&& other) noexcept;
    MVSqliteDatabase& operator=(MVSqliteDatabase&& other) noexcept;
    MVSqliteDatabase(const MVSqliteDatabase&) = delete;
    MVSqliteDatabase& operator=(const MVSqliteDatabase&) = delete;

    // Opens (creating when absent) the file at path. False leaves it closed.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Runs statements without results. False on the first error.
    bool execute(const std::string& sql);
    // The primary result code of the last call on this connection.
    int lastErrorCode() const;
    std::string lastErrorMessage() const;

private:
    sqlite3* db_ = nullptr;
};
