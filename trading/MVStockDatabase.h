#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "trading/MVSqliteDatabase.h"
#include "trading/MVSqliteStatement.h"
#include "trading/MVStockInfoModel.h"

// The file behind the local stock list: one connection, table t_stock (c, n, s).
class MVStockDatabase {
public:
    enum class OpenResult {
        Opened,   // an existing, readable list
        Created,  // no file was there: a new, empty list
        Rebuilt,  // the file was unreadable: moved aside, a new, empty list
        Failed,   // nothing could be opened; every call answers empty
    };

    MVStockDatabase() = default;
    MVStockDatabase(const MVStockDatabase&) = delete;
    MVStockDatabase& operator=(const MVStockDatabase&) = delete;

    OpenResult open(const std::string& path);
    void close();
    bool isOpen() const { return db_.isOpen(); }
    const std::string& path() const { return path_; }

    // Replaces the whole list in one transaction; on any failure the old list stays.
    bool replace(const std::vector<MVStockInfoModel>& rows);
    // Rows whose code, name or pinyin contain text, literally (ASCII letters without
    // regard to case), in stored order.
    std::vector<MVStockInfoModel> query(std::string_view text);
    std::size_t count();

    // The LIKE pattern that finds text anywhere, with %, _ and \ taken literally.
    static std::string containsPattern(std::string_view text);
    // Where an unreadable file is moved to.
    static std::string asidePath(const std::string& path);

private:
    bool openAndCheck(const std::string& path);
    void resetStatements();

    MVSqliteDatabase db_;
    MVSqliteStatement search_;
    MVSqliteStatement searchPlain_;
    MVSqliteStatement insert_;
    std::string path_;
};
