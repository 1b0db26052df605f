// One loopback GET through kit::HttpClient (send, then wait on the run loop
// for the completion) against the same request through a bare libcurl easy
// handle on the calling thread. Both make a fresh easy handle per request and
// decode the JSON reply. The kit's multi handle keeps a connection cache, so
// the like-for-like bare case shares one too (CURLSH with connections);
// the bare case with a new connection per request is shown for scale.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/HttpClient.h"
#include "standin/StubServer.h"

namespace {

const kit::Json kParams = {{"code", "600519"}, {"name", "贵州茅台"}};

standin::StubServer& server() {
    static standin::StubServer s;
    return s;
}

std::string quoteUrl() { return server().url("stock/quote"); }

void setUpServer() {
    static bool done = false;
    if (done) return;
    done = true;
    kit::Json reply = {{"code", 0}, {"data", {{"code", "600519"}, {"name", "贵州茅台"}, {"price", "1688.00"}, {"change", "-0.52"}, {"volume", 123456}}}};
    server().route("GET", "/stock/quote", standin::StubReply::json(reply));
}

size_t collect(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

void bareGet(benchmark::State& state, CURLSH* share) {
    setUpServer();
    const std::string url = kit::appendQuery(quoteUrl(), kParams);
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "api_token: abcdef");
        headers = curl_slist_append(headers, "version: 1.0.0");
        headers = curl_slist_append(headers, "Expect:");
        std::string body;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 15000L);
        if (share) curl_easy_setopt(easy, CURLOPT_SHARE, share);
        const CURLcode rc = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        kit::Json json = kit::Json::parse(body, nullptr, false);
        if (rc != CURLE_OK || status != 200 || !json.is_object()) state.SkipWithError("bare request failed");
        benchmark::DoNotOptimize(json);
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
}

void BM_BareCurlSharedConnections(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLSH* share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    bareGet(state, share);
    curl_share_cleanup(share);
}
BENCHMARK(BM_BareCurlSharedConnections)->UseRealTime();

void BM_BareCurlNewConnection(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bareGet(state, nullptr);
}
BENCHMARK(BM_BareCurlNewConnection)->UseRealTime();

void BM_KitHttpClientGet(benchmark::State& state) {
    setUpServer();
    kit::RunLoop loop(std::make_shared<kit::SystemClock>());
    kit::HttpClient client(loop);
    const std::string url = quoteUrl();
    for (auto _ : state) {
        bool ok = false;
        client.send({"GET", url, {{"api_token", "abcdef"}, {"version", "1.0.0"}}, kParams},
                    [&](const kit::HttpResponse& r) { ok = r.ok(); });
        loop.runUntilIdle();
        if (!ok) state.SkipWithError("kit request failed");
    }
}
BENCHMARK(BM_KitHttpClientGet)->UseRealTime();

}  // namespace
