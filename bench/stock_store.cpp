// The local stock list: replacing a whole list and searching it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "trading/MVStockInfoTool.h"

namespace {

// Codes run from 600000 upward and are unique. Names and letters cycle through six bases shifted
// by salt, with i % 100 appended. For example, i = 7 with salt 0 gives code 600007, name 贵州茅台7 and
// letters GZMT7.
std::vector<MVStockInfoModel> makeList(int count, int salt) {
    static const char* const kNames[] = {"平安银行", "贵州茅台", "中国石化", "东方财富", "招商银行", "中信证券"};
    static const char* const kLetters[] = {"PAYH", "GZMT", "ZGSH", "DFCF", "ZSYH", "ZXZQ"};
    std::vector<MVStockInfoModel> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        MVStockInfoModel m;
        m.c = std::to_string(600000 + i);
        m.n = std::string(kNames[(i + salt) % 6]) + std::to_string(i % 100);
        m.s = std::string(kLetters[(i + salt) % 6]) + std::to_string(i % 100);
        rows.push_back(std::move(m));
    }
    return rows;
}

// Each benchmark gets a new temporary home and new defaults. The stock store is closed before and
// after, so it is opened fresh in that folder.
struct Home {
    std::string dir;
    Home() {
        char pattern[] = "/tmp/marvolt-bench-XXXXXX";
        dir = mkdtemp(pattern);
        kit::Paths::setHome(dir);
        kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>());
        MVStockInfoTool::close();
    }
    ~Home() {
        MVStockInfoTool::close();
        kit::Paths::setHome("");
        std::filesystem::remove_all(dir);
    }
};

// Two lists with the same codes but shifted names; saving them in turn makes every save a real
// change.
void BM_ReplaceList5000(benchmark::State& state) {
    Home home;
    const auto a = makeList(5000, 0);
    const auto b = makeList(5000, 1);
    bool flip = false;
    for (auto _ : state) {
        const bool ok = MVStockInfoTool::saveStockInfo(flip ? a : b);
        flip = !flip;
        if (!ok) state.SkipWithError("replacement failed");
    }
}
BENCHMARK(BM_ReplaceList5000)->Unit(benchmark::kMillisecond);

// The five thousand rows are saved once, outside the timing. The rows counter records the size of
// the last result.
void BM_Search5000(benchmark::State& state, const char* text) {
    Home home;
    MVStockInfoTool::saveStockInfo(makeList(5000, 0));
    std::size_t found = 0;
    for (auto _ : state) {
        auto rows = MVStockInfoTool::queryWithCondition(text);
        found = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(found);
}
// 604999 is the code of the last row, i = 4999.
BENCHMARK_CAPTURE(BM_Search5000, code_one, "604999")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search5000, name, "茅台1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search5000, pinyin_lower, "gzmt7")->Unit(benchmark::kMicrosecond);
// No row's code, name or letters contains this text.
BENCHMARK_CAPTURE(BM_Search5000, nothing, "zzzz")->Unit(benchmark::kMicrosecond);

}  // namespace
