// Decoding a stock-list reply (5,000 rows) and mapping it to models. Goal: >= 50 MB/s.
#include <benchmark/benchmark.h>

#include <string>

#include "kit/foundation/Json.h"
#include "kit/foundation/Model.h"

namespace {

// Its fields c, n and s are the keys each row of stockListReply writes.
KIT_MODEL(BenchStockModel, c, n, s);

std::string stockListReply(int rows) {
    static const char* names[] = {"浦发银行", "白云机场", "东风汽车", "中国国贸", "首创股份", "上海机场",
                                  "包钢股份", "华夏银行", "民生银行", "日照港",   "上港集团", "宝钢股份",
                                  "中原高速", "华能国际", "皖通高速", "华电国际", "中国石化", "南方航空"};
    static const char* abbreviations[] = {"PFYH", "BYJC", "DFQC", "ZGGM", "SCGF", "SHJC",
                                          "BGGF", "HXYH", "MSYH", "RZG",  "SGJT", "BGGF",
                                          "ZYGS", "HNGJ", "WTGS", "HDGJ", "ZGSH", "NFHK"};
    std::string out = R"({"success":false,"code":12,"data":[)";
    for (int i = 0; i < rows; ++i) {
        if (i) out += ",";
        // Names and abbreviations are paired by index, so row i uses entry i mod 18.
        const int k = i % 18;
        // Odd rows get 600000 plus i and even rows just i, so row 3 gives "600003" and row 4 gives
        // "000004".
        const int code = (i % 2 ? 600000 : 0) + i;
        char c[8];
        // c holds six digits and the terminator, and the modulo keeps the code to six digits.
        std::snprintf(c, sizeof c, "%06d", code % 1000000);
        out += R"({"c":")" + std::string(c) + R"(","n":")" + names[k] + R"(","s":")" + abbreviations[k] + "\"}";
    }
    out += "]}";
    return out;
}

void BM_DecodeStockList(benchmark::State& state) {
    const std::string body = stockListReply(5000);
    std::size_t rows = 0;
    for (auto _ : state) {
        const kit::Json reply = kit::Json::parse(body, nullptr, false);
        auto models = BenchStockModel::arrayFromDicts(reply["data"]);
        rows = models.size();
        benchmark::DoNotOptimize(models.data());
    }
    // Only the last iteration's count is checked, and a wrong count marks the run as an error
    // instead of giving a rate.
    if (rows != 5000) state.SkipWithError("wrong row count");
    // Iterations times body size gives bytes per second, the figure held against the 50 MB/s goal.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
    state.counters["reply_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_DecodeStockList)->Unit(benchmark::kMillisecond);

}  // namespace
