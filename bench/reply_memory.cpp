// Peak memory of one reply through the road (transfer, decode, and for a
// cached GET the null-cleaning and the store), for several shapes of body: a
// plain GET's just under the body cap, a cached GET's the largest the store
// keeps (a larger one is handed on and never stored). Goal: one decoded tree
// per reply, plus the cleaned one a cached GET stores; no other copy. A tree
// of small values costs 8 to 30 bytes per byte of text.
//
// The service runs in a child process, so the peak (VmHWM, reset through
// /proc/self/clear_refs) is the client's alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "app/MVToolSupport.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "standin/StubServer.h"

namespace {

// The largest reply whose data list repeats `item`: about `size` bytes, or
// fewer when the list reaches the client's limit on values (counted as the
// client counts them: openings and separators).
std::string replyOf(const std::string& item, std::size_t size) {
    std::size_t perItem = 1;
    for (const char c : item) perItem += (c == '{' || c == '[' || c == ',');
    std::size_t values = 3;
    std::string out = R"({"success":true,"data":[)";
    while (out.size() + item.size() + 3 < size && values + perItem < kit::HttpClient::kMaxValues) {
        if (out.back() != '[') out += ',';
        out += item;
        values += perItem;
    }
    return out + "]}";
}

const char* const kShapes[] = {"stocks", "numbers", "texts", "objects"};
// Just under the cap of what the road takes: the body, or the reply the store keeps (its text as sent).
std::string bodyOf(int shape, bool cached) {
    const std::size_t size = (cached ? MVToolSupport::kMaxStoredReplyBytes : kit::HttpClient::kMaxBody) - 64;
    switch (shape) {
        case 0: return replyOf(R"({"c":"600519","n":"贵州茅台","s":"GZMT"})", size);
        case 1: return replyOf("0", size);
        case 2: return replyOf(R"("")", size);
        default: return replyOf("{}", size);
    }
}

std::string pathOf(int shape, bool cached) {
    std::string path = cached ? "c" : "r";
    return path.append(std::to_string(shape));
}

// The child serves /r<shape> and /c<shape> until the parent goes away; returns the port.
int startServiceProcess() {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(pipeFd[0]);
        standin::StubServer server;
        for (int s = 0; s < 4; ++s)
            for (bool cached : {false, true})
                server.route("GET", pathOf(s, cached),
                             standin::StubReply::text(bodyOf(s, cached), "application/json"));
        const int port = server.port();
        [[maybe_unused]] auto n = ::write(pipeFd[1], &port, sizeof port);
        ::pause();
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    int port = -1;
    if (::read(pipeFd[0], &port, sizeof port) != sizeof port) port = -1;
    ::close(pipeFd[0]);
    return port;
}

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ReplyPeakMemory(benchmark::State& state) {
    static const int port = startServiceProcess();
    if (port <= 0) {
        state.SkipWithError("no service process");
        return;
    }
    const int shape = static_cast<int>(state.range(0));
    // 1: a cached GET, which stores a cleaned copy beside the reply it hands on; 0: a plain GET.
    const bool cached = state.range(1) != 0;
    state.SetLabel(std::string(kShapes[shape]) + (cached ? ", cached" : ", plain"));
    kit::RunLoop loop(std::make_shared<kit::SystemClock>());
    kit::HttpClient http(loop);
    kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>());
    kit::UserDefaults::standard().set("networkStatus", true);
    ZTHTTPClient::setBaseURL("http://127.0.0.1:" + std::to_string(port) + "/");

    double peakMb = 0;  // the largest of the iterations
    bool stored = false;
    for (auto _ : state) {
        kit::UserDefaults::standard().remove("reply");
        // Freed memory the allocator kept would be reused unseen.
        ::malloc_trim(0);
        const long before = statusKb("VmRSS:");
        resetPeak();
        const std::string url = MVToolSupport::url(pathOf(shape, cached));
        bool decoded = false;
        if (cached) {
            MVToolSupport::CacheOptions options;
            options.synchronize = false;
            MVToolSupport::cachedGet(url, nullptr, "reply", nullptr, nullptr, options);
        } else {
            ZTHTTPClient::get(
                url, nullptr, [&](const ZTHTTPClient::OperationPtr&, const kit::Json& r) { decoded = r.is_object(); },
                nullptr);
        }
        loop.runUntilIdle(60);
        peakMb = std::max(peakMb, static_cast<double>(statusKb("VmHWM:") - before) / 1024.0);
        stored = cached ? kit::UserDefaults::standard().has("reply") : decoded;
    }
    if (!stored) state.SkipWithError("the reply did not arrive whole");
    const double body = static_cast<double>(bodyOf(shape, cached).size());
    state.counters["body_MB"] = body / (1 << 20);
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_x_body"] = peakMb * (1 << 20) / body;
    kit::UserDefaults::setStandard(nullptr);
}
BENCHMARK(BM_ReplyPeakMemory)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
