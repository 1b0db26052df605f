/*
 * Exercises MVStockDatabase, a SQLite store of stock rows, in a fresh temporary folder per test.
 * open reports whether the file was created, opened, rebuilt or could not be opened. replace swaps
 * in a whole list, query searches code, name and pinyin literally, and count gives the number of
 * rows. Raw sqlite3 calls reach past the store to add a failing trigger or to damage the file.
 * Each test opens before replacing or querying, and TearDown closes the store before the folder is
 * removed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "trading/MVStockDatabase.h"
#include "StockRows.h"

namespace {

constexpr auto row = stockRow;

std::vector<std::string> codes(const std::vector<MVStockInfoModel>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.c);
    return out;
}

// Makes every insert of code "BAD" fail inside the database itself.
void addFailingTrigger(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON t_stock WHEN NEW.c = 'BAD' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class StockStoreTest : public ::testing::Test {
protected:
    std::string dir;
    std::string path;
    MVStockDatabase db;

    // mkdtemp fills in the six X characters. The Documents subfolder is not made here, so open has
    // to make it, which yields Created.
    void SetUp() override {
        char pattern[] = "/tmp/marvolt-stock-XXXXXX";
        dir = mkdtemp(pattern);
        path = dir + "/Documents/stock.sqlite";
    }
    // Closes the connection before deleting the folder it lives in.
    void TearDown() override {
        db.close();
        std::filesystem::remove_all(dir);
    }

    // Codes and names holding %, _, a quote and a backslash test that search takes text literally.
    const std::vector<MVStockInfoModel> sample = {
        row("600000", "浦发银行", "PFYH"),   row("000001", "平安银行", "PAYH"), row("600519", "贵州茅台", "GZMT"),
        row("300059", "东方财富", "DFCF"),   row("100%", "百分_之百", "BFZB"),  row("O'NE", "单引号'股", "DYHG"),
        row("A\\B", "反斜\\杠", "FXG"),      row("601600", "中国铝业", "ZGLY"),
    };
};

TEST_F(StockStoreTest, OpensAFreshFileAndReplacesWholeLists) {
    EXPECT_EQ(db.open(path), MVStockDatabase::OpenResult::Created);
    EXPECT_EQ(db.count(), 0u);
    ASSERT_TRUE(db.replace(sample));
    EXPECT_EQ(db.count(), sample.size());
    ASSERT_TRUE(db.replace({row("600036", "招商银行", "ZSYH"), row("600000", "浦发银行", "PFYH")}));
    // query("") returns rows in the order given to replace.
    EXPECT_EQ(codes(db.query("")), (std::vector<std::string>{"600036", "600000"}));
    EXPECT_TRUE(db.query("600519").empty());  // rows the new list lacks are gone

    db.close();
    EXPECT_EQ(db.open(path), MVStockDatabase::OpenResult::Opened);
    EXPECT_EQ(db.count(), 2u);  // kept across launches
}

TEST_F(StockStoreTest, AFailingInsertKeepsTheOldList) {
    db.open(path);
    ASSERT_TRUE(db.replace(sample));
    addFailingTrigger(path);
    // The second of three rows fails. Replace reports false and the earlier list survives whole,
    // as if nothing had been written.
    EXPECT_FALSE(db.replace({row("600036", "招商银行", "ZSYH"), row("BAD", "坏", "H"), row("600016", "民生银行", "MSYH")}));
    EXPECT_EQ(db.query(""), sample);
    // The connection stays usable.
    EXPECT_TRUE(db.replace({row("600036", "招商银行", "ZSYH")}));
    EXPECT_EQ(db.count(), 1u);
}

TEST_F(StockStoreTest, SearchByCodeNameAndPinyinLiterally) {
    db.open(path);
    ASSERT_TRUE(db.replace(sample));
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    // "_" finds only 100%, whose name holds a real underscore, and "0%" finds 100% literally. The
    // quote-laden text finds nothing, and "" returns every row in insertion order.
    const std::vector<Case> cases = {
        {"600", {"600000", "600519", "601600"}},
        {"银行", {"600000", "000001"}},
        {"payh", {"000001"}},
        {"PaY", {"000001"}},
        {"%", {"100%"}},
        {"_", {"100%"}},
        {"'", {"O'NE"}},
        {"\\", {"A\\B"}},
        {"0%", {"100%"}},
        {"' OR '1'='1", {}},
        {"zzz", {}},
        {"", {"600000", "000001", "600519", "300059", "100%", "O'NE", "A\\B", "601600"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(codes(db.query(c.text)), c.found);
    }
    const auto found = db.query("茅台");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], row("600519", "贵州茅台", "GZMT"));
}

TEST_F(StockStoreTest, PatternEscapesWildcards) {
    // Wraps text in % and puts a backslash before %, _ and backslash, leaving the quote as it is;
    // "" gives "%%".
    EXPECT_EQ(MVStockDatabase::containsPattern("a%b_c\\d'"), "%a\\%b\\_c\\\\d'%");
    EXPECT_EQ(MVStockDatabase::containsPattern(""), "%%");
}

TEST_F(StockStoreTest, CorruptFilesAreMovedAsideAndRebuilt) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    // Three ways to spoil the file: overwrite it with junk, write 0xff bytes into the second
    // 4096-byte block, or replace it with a database whose t_stock has the wrong columns.
    const std::vector<Case> cases = {
        {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << std::string(4096, 'x'); }},
        {"damaged pages",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096 + 10);
             f << std::string(2000, '\xff');
         }},
        {"wrong table",
         [](const std::string& p) {
             std::filesystem::remove(p);
             sqlite3* raw = nullptr;
             sqlite3_open(p.c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE t_stock (x TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir + "/Documents");
        db.open(path);
        std::vector<MVStockInfoModel> many;
        // Three hundred rows make the file long enough that the damage at offset 4106 falls inside
        // it.
        for (int i = 0; i < 300; ++i) many.push_back(row(std::to_string(600000 + i), "股票", "GP"));
        ASSERT_TRUE(db.replace(many));
        db.close();
        c.spoil(path);
        // Each spoiled file must be moved to asidePath and replaced by an empty store that then
        // works normally.
        EXPECT_EQ(db.open(path), MVStockDatabase::OpenResult::Rebuilt);
        EXPECT_TRUE(std::filesystem::exists(MVStockDatabase::asidePath(path)));
        EXPECT_EQ(db.count(), 0u);
        EXPECT_TRUE(db.replace(sample));
        EXPECT_EQ(codes(db.query("茅台")), (std::vector<std::string>{"600519"}));
        db.close();
    }
}

TEST_F(StockStoreTest, UnopenableFolderAnswersEmpty) {
    // A folder under /proc cannot be created, so open fails. Every later call then answers false,
    // empty or zero.
    EXPECT_EQ(db.open("/proc/marvolt-no/stock.sqlite"), MVStockDatabase::OpenResult::Failed);
    EXPECT_FALSE(db.replace(sample));
    EXPECT_TRUE(db.query("600").empty());
    EXPECT_EQ(db.count(), 0u);
}

}  // namespace
