/*
 * Seeds a stock database with 3000 rows, then lets apptest::killWritersAtRandom run a writer that
 * rewrites the list without end and a checker that reopens the file each round. The checker needs
 * the file to open, hold exactly 3000 rows and return rows whose names all share one generation,
 * so a killed replace must leave a whole list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/KillLoop.h"
#include "trading/MVStockDatabase.h"
#include "trading/MVStockInfoModel.h"

namespace {

namespace fs = std::filesystem;

// A list whose rows all carry the generation that wrote them.
std::vector<MVStockInfoModel> generation(long n, std::size_t rows) {
    std::vector<MVStockInfoModel> list(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        // Codes run from 600000 to 602999 for 3000 rows; only n and s carry the generation, so
        // mixed generations show up as differing names.
        list[i].c = std::to_string(600000 + i);
        list[i].n = std::string("股票").append(std::to_string(n));
        list[i].s = std::string("G").append(std::to_string(n));
    }
    return list;
}

TEST(KilledStockList, AKilledRewriteLeavesTheOldOrTheNewListNeverAnEmptyOrMixedOne) {
    const fs::path folder = fs::temp_directory_path() / ("killed-stocks-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "stock.sqlite").string();
    constexpr std::size_t kRows = 3000;
    {
        MVStockDatabase db;
        db.open(path);
        ASSERT_TRUE(db.replace(generation(0, kRows)));
    }
    apptest::killWritersAtRandom(
        1000, std::chrono::microseconds(6000),
        [&](int round) {
            MVStockDatabase db;
            db.open(path);
            // Round 2's third rewrite writes generation 2003; the loop ends only when the writer
            // is killed.
            for (long n = 1;; ++n) db.replace(generation(round * 1000L + n, kRows));
        },
        [&](int round) {
            MVStockDatabase db;
            ASSERT_EQ(db.open(path), MVStockDatabase::OpenResult::Opened) << "round " << round;
            ASSERT_EQ(db.count(), kRows) << "round " << round;
            // Every row from one and the same generation.
            const auto rows = db.query("6000");
            ASSERT_FALSE(rows.empty());
            for (const auto& row : rows) ASSERT_EQ(row.n, rows.front().n) << "round " << round;
        });
    fs::remove_all(folder);
}

}  // namespace
