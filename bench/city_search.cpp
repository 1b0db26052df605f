// The city list's search as a user types, one search per keystroke over the
// shipped list of every mainland prefecture. Goal: < 1 ms per keystroke.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "wallet/CitySearch.h"

namespace {

// What the search field holds after each keystroke of `typed` (whole UTF-8 characters).
std::vector<std::string> keystrokes(const std::string& typed) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= typed.size(); ++i)
        if (i == typed.size() || (static_cast<unsigned char>(typed[i]) & 0xC0) != 0x80) out.push_back(typed.substr(0, i));
    return out;
}

void searchPerKeystroke(benchmark::State& state, const std::string& typed) {
    const CitySearch search = CitySearch::shipped();
    if (search.allSections().empty()) {
        state.SkipWithError("no shipped city list");
        return;
    }
    const auto texts = keystrokes(typed);
    std::size_t shown = 0;
    for (auto _ : state) {
        for (const auto& t : texts) {
            const kit::Json sections = search.sectionsMatching(t);
            shown += sections.size();
            benchmark::DoNotOptimize(sections);
        }
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
    // Seconds per keystroke.
    state.counters["per_keystroke"] = benchmark::Counter(static_cast<double>(state.iterations() * texts.size()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Full pinyin: the first letters match nearly every city.
void BM_CitySearchFullPinyin(benchmark::State& state) { searchPerKeystroke(state, "shijiazhuang"); }
BENCHMARK(BM_CitySearchFullPinyin)->Unit(benchmark::kMicrosecond);

void BM_CitySearchShortPinyin(benchmark::State& state) { searchPerKeystroke(state, "sjz"); }
BENCHMARK(BM_CitySearchShortPinyin)->Unit(benchmark::kMicrosecond);

void BM_CitySearchName(benchmark::State& state) { searchPerKeystroke(state, "乌鲁木齐"); }
BENCHMARK(BM_CitySearchName)->Unit(benchmark::kMicrosecond);

// The widest single keystroke: one letter found in most cities.
void BM_CitySearchOneLetter(benchmark::State& state) { searchPerKeystroke(state, "a"); }
BENCHMARK(BM_CitySearchOneLetter)->Unit(benchmark::kMicrosecond);

}  // namespace
