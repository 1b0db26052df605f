#pragma once
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalised when the object goes.
class MVSqliteStatement {
public:
    MVSqliteStatement() = default;
    MVSqliteStatement(sqlite3* db, std::string_view sql);
    ~MVSqliteStatement();
    MVSqliteStatement(MVSqliteStatement&& other) noexcept;
    MVSqliteStatement& operator=(MVSqliteStatement&& other) noexcept;
    MVSqliteStatement(const MVSqliteStatement&) = delete;
    MVSqliteStatement& operator=(const MVSqliteStatement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }

    // Parameters are counted from 1. Text is copied by SQLite.
    bool bindText(int index, std::string_view text);
    // One step: true while a row is ready. done() tells a clean end from an error.
    bool step();
    bool done() const { return done_; }
    bool failed() const { return failed_; }
    // Ready for another run: bindings cleared, cursor rewound.
    void reset();

    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool done_ = false;
    bool failed_ = false;
};
