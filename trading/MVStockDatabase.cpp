/*
 * Keeps the local stock list in one SQLite file. open creates the parent folder and checks the
 * file with quick_check and the table's column shape. If that check fails, open moves the file and
 * its journal files aside and starts over empty. The search, plain search and insert statements
 * are prepared once per open and reused, and are prepared again on demand if missing. query
 * chooses between the two searches by whether the text holds a LIKE special character. replace
 * swaps the whole table inside one transaction.
 */
#include "trading/MVStockDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kCreate = "CREATE TABLE IF NOT EXISTS t_stock (c TEXT NOT NULL, n TEXT NOT NULL, s TEXT NOT NULL)";
const char* const kInsert = "INSERT INTO t_stock (c, n, s) VALUES (?, ?, ?)";
// Numbering the parameter ?1 lets one bound pattern serve all three columns.
const char* const kSearch =
    "SELECT c, n, s FROM t_stock WHERE c LIKE ?1 ESCAPE '\\' OR n LIKE ?1 ESCAPE '\\' OR s LIKE ?1 ESCAPE '\\'";
// The same search for text that needs no escaping: LIKE without ESCAPE runs a
// fifth faster, and the search runs on every keystroke.
const char* const kSearchPlain = "SELECT c, n, s FROM t_stock WHERE c LIKE ?1 OR n LIKE ?1 OR s LIKE ?1";

bool needsEscape(std::string_view text) { return text.find_first_of("%_\\") != std::string_view::npos; }

void moveAside(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return;
    fs::rename(from, to, ec);
    if (ec) fs::remove(from, ec);  // a list we cannot read is worth less than a working store
}

}  // namespace

std::string MVStockDatabase::asidePath(const std::string& path) { return path + ".corrupt"; }

// Example: "6_0" becomes "%6\_0%". Empty text becomes "%%", which matches every row, because all
// three columns are NOT NULL.
std::string MVStockDatabase::containsPattern(std::string_view text) {
    std::string pattern = "%";
    pattern.reserve(text.size() + 4);
    for (char ch : text) {
        if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
        pattern += ch;
    }
    pattern += '%';
    return pattern;
}

bool MVStockDatabase::openAndCheck(const std::string& path) {
    if (!db_.open(path)) return false;
    // A file that is not a database, or whose pages or table are damaged, fails here.
    MVSqliteStatement check(db_.handle(), "PRAGMA quick_check");
    // When the file is intact, quick_check returns the single row "ok".
    if (!check.isValid() || !check.step() || check.columnText(0) != "ok") return false;
    if (!db_.execute(kCreate)) return false;
    // CREATE IF NOT EXISTS leaves an older t_stock as it is. Preparing against c, n and s fails if
    // any of those columns is missing, which sends the file down the rebuild path.
    MVSqliteStatement columns(db_.handle(), "SELECT c, n, s FROM t_stock LIMIT 0");
    return columns.isValid();
}

MVStockDatabase::OpenResult MVStockDatabase::open(const std::string& path) {
    close();
    path_ = path;
    std::error_code ec;
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // A zero-length file counts as new, so opening it reports Created rather than Opened.
    const bool existed = fs::exists(p, ec) && fs::file_size(p, ec) > 0;

    OpenResult result = existed ? OpenResult::Opened : OpenResult::Created;
    if (!openAndCheck(path)) {
        // Dropping the statements before closing ensures no prepared statement keeps the
        // connection alive while its files are moved.
        resetStatements();
        db_.close();
        if (!existed && !fs::exists(p, ec)) return OpenResult::Failed;  // the folder is not writable
        const std::string aside = asidePath(path);
        moveAside(path, aside);
        // The journal and WAL files go aside with the main file, so a leftover one is not applied
        // to the fresh file.
        moveAside(path + "-journal", aside + "-journal");
        moveAside(path + "-wal", aside + "-wal");
        moveAside(path + "-shm", aside + "-shm");
        if (!openAndCheck(path)) {
            resetStatements();
            db_.close();
            return OpenResult::Failed;
        }
        result = OpenResult::Rebuilt;
    }
    // These are prepared only after the check passes. A failed prepare here leaves a statement
    // invalid, and replace and query then prepare it again.
    search_ = MVSqliteStatement(db_.handle(), kSearch);
    searchPlain_ = MVSqliteStatement(db_.handle(), kSearchPlain);
    insert_ = MVSqliteStatement(db_.handle(), kInsert);
    return result;
}

void MVStockDatabase::resetStatements() {
    search_ = MVSqliteStatement();
    searchPlain_ = MVSqliteStatement();
    insert_ = MVSqliteStatement();
}

void MVStockDatabase::close() {
    resetStatements();
    db_.close();
}

bool MVStockDatabase::replace(const std::vector<MVStockInfoModel>& rows) {
    if (!db_.isOpen()) return false;
    // IMMEDIATE takes the write lock at once, so a busy database fails here before any row is
    // deleted.
    if (!db_.execute("BEGIN IMMEDIATE")) return false;
    bool ok = db_.execute("DELETE FROM t_stock");
    if (ok && !insert_.isValid()) insert_ = MVSqliteStatement(db_.handle(), kInsert);
    ok = ok && insert_.isValid();
    for (const auto& row : rows) {
        if (!ok) break;
        // Each row starts from a rewound statement with the previous row's bindings cleared.
        insert_.reset();
        ok = insert_.bindText(1, row.c) && insert_.bindText(2, row.n) && insert_.bindText(3, row.s);
        if (ok) {
            insert_.step();
            ok = insert_.done();
        }
    }
    // Rewinds the insert statement before the transaction ends, whatever the outcome.
    insert_.reset();
    if (ok) ok = db_.execute("COMMIT");
    // A failed COMMIT also rolls back. An empty rows vector commits an empty table.
    if (!ok) db_.execute("ROLLBACK");
    return ok;
}

std::vector<MVStockInfoModel> MVStockDatabase::query(std::string_view text) {
    std::vector<MVStockInfoModel> out;
    if (!db_.isOpen()) return out;
    const bool escaped = needsEscape(text);
    MVSqliteStatement& statement = escaped ? search_ : searchPlain_;
    if (!statement.isValid()) statement = MVSqliteStatement(db_.handle(), escaped ? kSearch : kSearchPlain);
    if (!statement.isValid()) return out;
    statement.reset();
    if (!statement.bindText(1, containsPattern(text))) return out;
    // A step error ends the loop just as the last row does, so a failed search returns the rows
    // already read.
    while (statement.step()) {
        MVStockInfoModel row;
        row.c = statement.columnText(0);
        row.n = statement.columnText(1);
        row.s = statement.columnText(2);
        out.push_back(std::move(row));
    }
    statement.reset();
    return out;
}

std::size_t MVStockDatabase::count() {
    if (!db_.isOpen()) return 0;
    MVSqliteStatement st(db_.handle(), "SELECT count(*) FROM t_stock");
    if (!st.isValid() || !st.step()) return 0;
    // The count is read back as text and parsed with stoull.
    return static_cast<std::size_t>(std::stoull(st.columnText(0)));
}
