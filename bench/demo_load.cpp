// The demo service's start on a file kept for months: 3,000 showcase accounts
// with their day's orders and deals, loans in every state, recharges and
// withdrawals. Goal: the load takes about a second, a small multiple of a plain
// parse of the same bytes (counter vs_parse), and holds a few times the file's
// size (counters peak_x_file and kept_x_file, against file_MB).
//
// Then the home on that file, served: signed out, its overview and latest loans
// asked for 40 times by several clients at once while a signed-in user reads
// its figures. Goal: the process grows no more than half its size at ready
// (grow_x_ready), a read waits 300 ms at most (read_p99_ms, of `reads`), and
// the size at ready (ready_x_file) stays what the load alone holds.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

std::size_t countBytes(char*, std::size_t size, std::size_t n, void* user) {
    *static_cast<std::size_t*>(user) += size * n;
    return size * n;
}

// A GET on loopback as a client makes it, the reply counted and dropped: its
// HTTP status (0 when none came) and its size.
std::pair<long, std::size_t> get(const std::string& url, const std::string& token) {
    CURL* easy = curl_easy_init();
    const std::string tokenHeader = "api_token: " + token;
    curl_slist* headers = curl_slist_append(nullptr, tokenHeader.c_str());
    std::size_t bytes = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, countBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 120000L);
    long status = 0;
    if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return {status, bytes};
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_HomeLoadsOnDemoFile(benchmark::State& state) {
    constexpr int kClients = 4, kLoads = 40;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const double fileMB = static_cast<double>(std::filesystem::file_size(demoFile())) / (1024 * 1024);
    double readyMB = 0, loadedMB = 0, p99 = 0, replyKB = 0;
    std::size_t reads = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const long before = statusKiB("VmRSS:");
        auto server = std::make_unique<standin::StubServer>();
        auto demo = std::make_unique<standin::DemoService>(*server, demoFile());
        readyMB = static_cast<double>(statusKiB("VmRSS:") - before) / 1024;

        std::atomic<bool> loading{true};
        std::atomic<int> failed{0};
        std::vector<double> waits;
        std::thread reader([&] {
            while (loading) {
                const auto start = std::chrono::steady_clock::now();
                if (get(server->url("userIndex"), "token-1").first != 200) ++failed;
                waits.push_back(msSince(start));
            }
        });
        std::atomic<std::size_t> replyBytes{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&] {
                for (int i = 0; i < kLoads / kClients; ++i) {
                    if (get(server->url("loanOverview"), "").first != 200) ++failed;
                    const auto [status, bytes] = get(server->url("recentLoans"), "");
                    if (status != 200) ++failed;
                    replyBytes = bytes;
                }
            });
        for (auto& c : clients) c.join();
        loading = false;
        reader.join();
        loadedMB = static_cast<double>(statusKiB("VmRSS:") - before) / 1024;
        if (failed) state.SkipWithError("a request failed");
        std::sort(waits.begin(), waits.end());
        reads = waits.size();
        p99 = waits.empty() ? 0 : waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
        replyKB = static_cast<double>(replyBytes) / 1024;
        demo.reset();
        server.reset();
    }
    state.counters["file_MB"] = fileMB;
    state.counters["ready_MB"] = readyMB;
    state.counters["ready_x_file"] = readyMB / fileMB;
    state.counters["loaded_MB"] = loadedMB;
    state.counters["grow_x_ready"] = loadedMB / readyMB;
    state.counters["read_p99_ms"] = p99;
    state.counters["reads"] = static_cast<double>(reads);
    state.counters["reply_KB"] = replyKB;
}
BENCHMARK(BM_HomeLoadsOnDemoFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
