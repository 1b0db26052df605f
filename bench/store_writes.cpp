// The user-defaults store written again and again, as a refresh stores its reply
// and synchronises, beside one large unrelated entry. Goal: the cost of a write
// does not grow with entries that did not change. Arg: the large entry's size in
// KiB (0: none). The store's file lives in a fresh temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"

namespace {

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/marvolt-bench-store-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// A stored reply of `kib` KiB made of many small rows, as a list reply is.
kit::Json largeReply(long kib) {
    kit::Json rows = kit::Json::array();
    const std::string filler(80, 'x');
    for (long i = 0; i < kib * 1024 / 120; ++i) rows.push_back({{"id", std::to_string(i)}, {"text", filler}});
    return {{"success", true}, {"data", rows}};
}

void BM_SynchronisedWrites(benchmark::State& state) {
    Folder folder;
    kit::UserDefaults store(folder.path);
    if (state.range(0) > 0) store.set("LargeReply", largeReply(state.range(0)));
    store.synchronize();
    const kit::Json home = {{"success", true}, {"data", {{"banner", "x"}, {"count", 12}}}};
    long n = 0;
    for (auto _ : state) {
        kit::Json reply = home;
        reply["data"]["count"] = ++n;
        store.set("homeInfo", std::move(reply));
        benchmark::DoNotOptimize(store.synchronize());
    }
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(store.filePath())) / 1024;
}
BENCHMARK(BM_SynchronisedWrites)->Arg(0)->Arg(256)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
