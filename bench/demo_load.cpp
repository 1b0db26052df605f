// The demo service's start on a file kept for months: 3,000 showcase accounts
// with their day's orders and deals, loans in every state, recharges and
// withdrawals. Goal: the load takes about a second, a small multiple of a plain
// parse of the same bytes (counter vs_parse), and holds a few times the file's
// size (counters peak_x_file and kept_x_file, against file_MB).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "kit/foundation/Json.h"
#include "standin/DemoService.h"
#include "standin/DemoStore.h"
#include "standin/DemoUsers.h"
#include "standin/DemoWallet.h"

namespace {

constexpr int kUsers = 3000;

struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/marvolt-bench-demo-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// The file, made once by the service itself.
const std::string& demoFile() {
    static const Folder folder;
    static const std::string path = [] {
        const std::string file = folder.path + "/standin-users.json";
        standin::StubServer server;
        standin::DemoService demo(server, standin::DemoService::Settings{.stateFile = file, .showcase = true});
        {
            // One write for everything: the writer waits for the lock.
            std::lock_guard lock(demo.stateLock());
            for (int i = 0; i < kUsers; ++i) {
                standin::DemoUsers::User u;
                u.cell = std::to_string(13800000000LL + i);
                u.token = "token-" + std::to_string(i);
                u.nick = "客户" + std::to_string(i);
                u.bankCode = "CMB";
                u.cardTail = "6789";
                for (int r = 0; r < 4; ++r) {
                    standin::DemoUsers::Recharge c;
                    c.orderId = "R" + std::to_string(i) + "-" + std::to_string(r);
                    c.amount = std::to_string(1000 + 40 * r) + ".00";
                    c.bankName = "招商银行";
                    c.cardTail = u.cardTail;
                    c.createdAt = 1700000000000LL + r * 86400000LL;
                    c.confirmed = true;
                    c.status = 1 + r % 3;
                    u.recharges.push_back(c);
                }
                demo.users().addUser(u);
                demo.figures(u.token);  // the showcase's loans
                for (int w = 0; w < 3; ++w)
                    standin::addDemoWithdrawal(demo, u.token, std::to_string(300 + w) + ".00", w, 3 - w);
            }
        }
        demo.users().flush();
        return file;
    }();
    return path;
}

std::string fileBytes() { return standin::readStateFile(demoFile()).value_or(std::string()); }

// Resident memory in KiB from /proc/self/status: now, and the peak since the last reset.
long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_LoadDemoFile(benchmark::State& state) {
    const std::string bytes = fileBytes();
    const std::string& file = demoFile();
    double loading = 0;
    long runs = 0;
    double peakMB = 0, keptMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto server = std::make_unique<standin::StubServer>();
        ::malloc_trim(0);
        resetPeak();
        const long before = statusKiB("VmRSS:");
        const std::size_t heapBefore = ::mallinfo2().uordblks;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto demo = std::make_unique<standin::DemoService>(*server, file);
        loading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        peakMB = static_cast<double>(statusKiB("VmHWM:") - before) / 1024;
        keptMB = static_cast<double>(::mallinfo2().uordblks - heapBefore) / (1024 * 1024);
        benchmark::DoNotOptimize(demo->hasAccount("token-1"));
        demo.reset();
        server.reset();
        state.ResumeTiming();
    }
    // A plain parse of the same bytes, timed the same way.
    double parsing = 0;
    const int parses = 3;
    for (int i = 0; i < parses; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kit::Json::parse(bytes));
        parsing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double fileMB = static_cast<double>(bytes.size()) / (1024 * 1024);
    state.counters["file_MB"] = fileMB;
    state.counters["vs_parse"] = (loading / static_cast<double>(runs)) / (parsing / parses);
    state.counters["peak_x_file"] = peakMB / fileMB;
    state.counters["kept_x_file"] = keptMB / fileMB;
}
BENCHMARK(BM_LoadDemoFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParseDemoFile(benchmark::State& state) {
    const std::string bytes = fileBytes();
    for (auto _ : state) benchmark::DoNotOptimize(kit::Json::parse(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_ParseDemoFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
