/*
 * Owns one prepared statement. A null statement, from a null db or a failed prepare, makes
 * bindText return false, columnText return empty and step return false with failed() set. done_
 * and failed_ record how the last run ended, and only reset clears them.
 */
#include "trading/MVSqliteStatement.h"

#include <sqlite3.h>

#include <utility>

MVSqliteStatement::MVSqliteStatement(sqlite3* db, std::string_view sql) {
    if (!db) return;
    // Passing the byte length lets a string_view that is not null-terminated be prepared.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        // A failed prepare leaves stmt_ null, and finalising null does nothing, so this only makes
        // sure of the null state.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

MVSqliteStatement::~MVSqliteStatement() { sqlite3_finalize(stmt_); }

MVSqliteStatement::MVSqliteStatement(MVSqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), done_(other.done_), failed_(other.failed_) {}

MVSqliteStatement& MVSqliteStatement::operator=(MVSqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        done_ = other.done_;
        failed_ = other.failed_;
    }
    return *this;
}

bool MVSqliteStatement::bindText(int index, std::string_view text) {
    if (!stmt_) return false;
    return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool MVSqliteStatement::step() {
    if (!stmt_) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Any end other than SQLITE_DONE, for example SQLITE_BUSY, leaves done_ false and failed_
    // true.
    done_ = rc == SQLITE_DONE;
    failed_ = !done_;
    return false;
}

void MVSqliteStatement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the old bound values, and clearing them sets every parameter back
    // to NULL.
    sqlite3_clear_bindings(stmt_);
    done_ = false;
    failed_ = false;
}

std::string MVSqliteStatement::columnText(int column) const {
    if (!stmt_) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    // The byte count is read after the text, so it measures the converted text, and embedded NUL
    // bytes survive the copy.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}
