/*
 * Tests a loopback stub HTTP server from outside. Some cases write raw bytes through
 * RawConnection, so the exact request line and headers reach the server. Others go through
 * kit::HttpClient, driven by a RunLoop on the system clock. Each test sets up a fresh StubServer
 * with routes, prefix routes, a fallback or a reply hold, then sends requests and checks two
 * things: the reply bytes, and what the server logged (method, path, raw and decoded query,
 * headers, form pairs). The later tests cover concurrency: handlers that never overlap, stop()
 * waiting only for the running handler while dropping queued ones, and a held reply that leaves
 * other requests free.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "standin/StubServer.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;
using standin::StubServer;

// A plain socket, so that what goes out is exactly what the test wrote.
class RawConnection {
public:
    // A failed connect is only a non-fatal expectation, so the object still exists and the later
    // send and read calls report their own failures.
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        // Both port and address go out in network byte order.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    }
    ~RawConnection() { ::close(fd_); }

    // Compares the count sent with the string size, so a partial send fails the expectation
    // instead of being retried.
    void send(const std::string& data) { EXPECT_EQ(::send(fd_, data.data(), data.size(), 0), (ssize_t)data.size()); }

    // Reads one reply that carries a Content-Length, or everything until close.
    std::string reply() {
        std::string in;
        char buf[4096];
        for (;;) {
            // Each pass first checks whether the buffer already holds a whole reply: header end
            // found, a Content-Length among the headers, and the full body present.
            const auto end = in.find("\r\n\r\n");
            if (end != std::string::npos) {
                const auto cl = in.find("Content-Length: ");
                // Requiring cl < end keeps a "Content-Length: " that appears inside a body from
                // being used.
                if (cl != std::string::npos && cl < end) {
                    // 16 is the length of "Content-Length: ", and stoul stops at the CR after the
                    // digits. For example, a header end at index 100 with a length of 15 gives a
                    // reply of 100 + 4 + 15 = 119 bytes. The match is case-sensitive, so a header
                    // spelled otherwise makes this read until close.
                    const std::size_t len = std::stoul(in.substr(cl + 16));
                    if (in.size() >= end + 4 + len) {
                        // Bytes past this reply are dropped with the local buffer, and every call
                        // starts empty.
                        std::string out = in.substr(0, end + 4 + len);
                        return out;
                    }
                }
            }
            // recv blocks until data comes. A close (0) or an error returns what was gathered,
            // which is how a dropped reply reads as "".
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return in;
            in.append(buf, static_cast<size_t>(n));
        }
    }

private:
    int fd_ = -1;
};

TEST(StubServer, LogsHeadersInTheOrderSentAndTheQueryAsPairs) {
    StubServer server;
    // The route is given without a leading slash but still matches the logged "/api/list". The
    // form and prefix tests rely on the same.
    server.route("GET", "api/list", StubReply::json({{"ok", 1}}));
    RawConnection c(server.port());
    // The query repeats a key, has a percent-encoded value with '+', and a key with no '='. The
    // header names use mixed case and an underscore, and one value is padded with spaces.
    c.send("GET /api/list?b=2&a=%E4%B8%AD+x&flag&a=3 HTTP/1.1\r\n"
           "Host: 127.0.0.1\r\n"
           "zeta: 1\r\n"
           "Api_Token: t\r\n"
           "alpha:  spaced  \r\n"
           "\r\n");
    const std::string reply = c.reply();
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;

    const LoggedRequest req = server.lastRequest().value();
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.path, "/api/list");
    // rawQuery is kept byte for byte, while query holds decoded pairs in order. Duplicates stay,
    // '+' becomes a space, and a bare key gets an empty value.
    EXPECT_EQ(req.rawQuery, "b=2&a=%E4%B8%AD+x&flag&a=3");
    EXPECT_EQ(req.query, (standin::Pairs{{"b", "2"}, {"a", "中 x"}, {"flag", ""}, {"a", "3"}}));
    // Header names keep their case and order, and values lose surrounding spaces. header() looks
    // names up ignoring case, as "api_token" finds "Api_Token".
    EXPECT_EQ(req.headers, (standin::Pairs{{"Host", "127.0.0.1"}, {"zeta", "1"}, {"Api_Token", "t"}, {"alpha", "spaced"}}));
    EXPECT_EQ(req.header("api_token"), "t");
    // With two "a" pairs, queryValue gives the first.
    EXPECT_EQ(req.queryValue("a"), "中 x");
}

TEST(StubServer, EachRequestOnAKeptConnectionHasItsOwnHeaders) {
    StubServer server;
    server.route("POST", "/form", StubReply::json({{"ok", 1}}));
    RawConnection c(server.port());
    // Content-Length 15 is exactly the length of the body that follows, so the server reads it
    // whole and waits for no more.
    c.send("POST /form HTTP/1.1\r\nHost: h\r\nX-First: 1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 15\r\n\r\n"
           "k=a+b&z=%26%3D1");
    // Each reply is read before the next send, so the two exchanges on the kept connection never
    // interleave.
    EXPECT_NE(c.reply().find("200 OK"), std::string::npos);
    c.send("POST /form HTTP/1.1\r\nHost: h\r\nX-Second: 2\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(c.reply().find("200 OK"), std::string::npos);

    const auto log = server.requestsTo("POST", "form");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].hasHeader("X-First"));
    EXPECT_FALSE(log[0].hasHeader("X-Second"));
    // The escapes are decoded after splitting on '&' and '=', so the decoded '&' and '=' stay
    // inside the value.
    EXPECT_EQ(log[0].form, (standin::Pairs{{"k", "a b"}, {"z", "&=1"}}));
    EXPECT_EQ(log[0].body, "k=a+b&z=%26%3D1");
    EXPECT_TRUE(log[1].hasHeader("X-Second"));
    EXPECT_FALSE(log[1].hasHeader("X-First"));
    // The second request has no form Content-Type and an empty body, so no form pairs are logged.
    EXPECT_TRUE(log[1].form.empty());
}

TEST(StubServer, UnmatchedIsA404JsonReplyAndStillLogged) {
    StubServer server;
    server.route("GET", "/known", StubReply::json({{"ok", 1}}));
    RawConnection c(server.port());
    // A route for GET does not answer POST on the same path.
    c.send("POST /known HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n");
    const std::string reply = c.reply();
    EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u);
    EXPECT_NE(reply.find("application/json"), std::string::npos);
    EXPECT_EQ(server.requestCount(), 1u);
}

// A route of its own beats a prefix, and the longer of two prefixes answers.
TEST(StubServer, APrefixRouteAnswersWhatNoRouteOfItsOwnMatches) {
    // A real client and system clock, so runUntilIdle waits for actual loopback replies.
    kit::RunLoop loop(std::make_shared<kit::SystemClock>());
    kit::HttpClient client(loop);
    StubServer server;
    server.route("GET", "loans/olds", StubReply::json({{"by", "route"}}));
    server.routePrefix("GET", "loans/", [](const LoggedRequest&) { return StubReply::json({{"by", "loans/"}}); });
    server.routePrefix("GET", "loans/7/", [](const LoggedRequest&) { return StubReply::json({{"by", "loans/7/"}}); });
    // "loans" lacks the trailing slash, so no prefix takes it. PUT finds nothing because routes
    // and prefixes are per method. "loans/7/repayment" fits both prefixes and goes to the longer
    // one.
    const struct {
        const char* method;
        const char* path;
        const char* by;  // empty: unmatched
    } cases[] = {{"GET", "loans/olds", "route"},      {"GET", "loans/1001", "loans/"},
                 {"GET", "loans/7/repayment", "loans/7/"}, {"GET", "loans", ""},
                 {"PUT", "loans/1001", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        long status = 0;
        kit::Json got;
        // The callback records status and body. Both are read only after runUntilIdle reports the
        // loop idle.
        client.send({c.method, server.url(c.path), {}, kit::Json::object()}, [&](const kit::HttpResponse& r) {
            status = r.status;
            got = r.json;
        });
        EXPECT_TRUE(loop.runUntilIdle());
        if (*c.by) {
            EXPECT_EQ(got.value("by", ""), c.by);
        } else {
            EXPECT_EQ(status, 404);
        }
    }
}

TEST(StubServer, DroppedConnectionSendsNoByte) {
    StubServer server;
    server.route("GET", "/drop", StubReply::dropped());
    RawConnection c(server.port());
    c.send("GET /drop HTTP/1.1\r\nHost: h\r\n\r\n");
    // No bytes come before the connection ends, so reply() returns "" on its first recv.
    EXPECT_EQ(c.reply(), "");
}

TEST(StubServer, RepliesCarryStatusTypeHeadersAndBody) {
    StubServer server;
    StubReply r = StubReply::html("<p>维护中</p>", 503);
    // headers is a plain list on the reply, so extra headers can be appended after the factory
    // builds it.
    r.headers.emplace_back("Retry-After", "5");
    server.route("GET", "/page", r);
    server.route("GET", "/moved", StubReply::redirect("/page", 301));
    RawConnection c(server.port());
    c.send("GET /page HTTP/1.1\r\nHost: h\r\n\r\n");
    const std::string page = c.reply();
    EXPECT_EQ(page.rfind("HTTP/1.1 503", 0), 0u);
    EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(page.find("Retry-After: 5\r\n"), std::string::npos);
    EXPECT_NE(page.find("<p>维护中</p>"), std::string::npos);
    c.send("GET /moved HTTP/1.1\r\nHost: h\r\n\r\n");
    const std::string moved = c.reply();
    EXPECT_EQ(moved.rfind("HTTP/1.1 301", 0), 0u);
    EXPECT_NE(moved.find("Location: /page\r\n"), std::string::npos);
}

// Handlers see the logged request and never run two at a time.
TEST(StubServer, HandlersRunOneAtATime) {
    kit::RunLoop loop(std::make_shared<kit::SystemClock>());
    kit::HttpClient client(loop);
    StubServer server;
    // Atomic: read here after replies that a race detector does not see as ordering.
    std::atomic<int> inside{0}, most{0}, served{0};
    server.setFallback([&](const LoggedRequest& req) {
        // inside counts handlers running right now and most keeps its peak, which stays 1 only if
        // no two handlers overlap.
        const int now = ++inside;
        most = std::max(most.load(), now);
        ++served;
        // volatile keeps the busy loop from being optimised away, which widens the window in which
        // an overlap would show.
        volatile long spin = 0;
        for (int i = 0; i < 200000; ++i) spin = spin + i;
        --inside;
        // param("n") reads the JSON body sent below. Each callback expects it back as the string
        // form of i.
        return StubReply::json({{"path", req.path}, {"n", req.param("n")}});
    });
    int done = 0;
    // All twelve are queued before the loop runs, so the server may receive several at once.
    for (int i = 0; i < 12; ++i) {
        client.send({"POST", server.url("svc/" + std::to_string(i)), {}, {{"n", i}}},
                    [&, i](const kit::HttpResponse& r) {
                        EXPECT_EQ(r.json.value("path", ""), "/svc/" + std::to_string(i));
                        EXPECT_EQ(r.json.value("n", ""), std::to_string(i));
                        ++done;
                    });
    }
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(done, 12);
    EXPECT_EQ(served, 12);
    EXPECT_EQ(most, 1);
}

TEST(StubServer, HandlerThatThrowsAnswers500) {
    StubServer server;
    // The exception ends inside the server as a 500 reply, and the connection still gets an
    // answer.
    server.route("GET", "/boom", [](const LoggedRequest&) -> StubReply { throw std::runtime_error("boom"); });
    RawConnection c(server.port());
    c.send("GET /boom HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(c.reply().rfind("HTTP/1.1 500", 0), 0u);
}

TEST(StubServer, StoppingDoesNotWaitForADelayedReplyOrAnIdleConnection) {
    auto server = std::make_unique<StubServer>();
    // after(60) holds the reply back long enough that waiting for it would stall the test.
    server->route("GET", "/slow", StubReply::json({{"ok", 1}}).after(60));
    // This connection never sends, so stopping must not wait on a read from it.
    RawConnection idle(server->port());
    RawConnection waiting(server->port());
    waiting.send("GET /slow HTTP/1.1\r\nHost: h\r\n\r\n");
    while (server->requestCount() == 0) std::this_thread::yield();
    server.reset();  // would take a minute if either held the server
    // The held reply is never written; the closed connection reads as "".
    EXPECT_EQ(waiting.reply(), "");
}

// The end of a service: the handler under way finishes and is answered, a
// request still waiting for its turn is never handled, and stop() returns
// only when no handler runs.
TEST(StubServer, StoppingFinishesTheHandlerUnderWayAndTakesNoOther) {
    StubServer server;
    std::promise<void> release;
    // A shared_future, so the handler can block on it while the test thread fulfils the promise.
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> handled{0};
    server.route("POST", "/change", [&](const LoggedRequest&) {
        ++handled;
        gate.wait();
        return StubReply::json({{"ok", 1}});
    });
    const std::string request = "POST /change HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n";
    RawConnection underWay(server.port());
    RawConnection waiting(server.port());
    underWay.send(request);
    while (handled == 0) std::this_thread::yield();
    waiting.send(request);
    while (server.requestCount() < 2) std::this_thread::yield();

    std::atomic<bool> stopped{false};
    // stop() runs on its own thread because it blocks while the handler waits on the gate.
    std::thread stopper([&] {
        server.stop();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // After 100 ms with the handler still blocked, stop() must not have returned.
    EXPECT_FALSE(stopped);
    release.set_value();
    stopper.join();
    EXPECT_TRUE(server.stopped());
    // One handled means the queued request never reached its handler.
    EXPECT_EQ(handled, 1);
    EXPECT_NE(underWay.reply().find("200 OK"), std::string::npos);
    EXPECT_EQ(waiting.reply(), "");
    server.stop();  // again: nothing more to do
}

// A reply held after its handler keeps no other request waiting.
TEST(StubServer, AReplyHoldWaitsOutsideTheHandlersTurn) {
    std::promise<void> release;
    const std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> holdNext{true}, holding{false};
    StubServer server;  // goes first, with the threads that wait on the gate
    // exchange lets only the first call block on the gate; every later call returns nullopt at
    // once.
    server.setReplyHold([&]() -> std::optional<StubReply> {
        if (!holdNext.exchange(false)) return std::nullopt;
        holding = true;
        gate.wait();
        return std::nullopt;
    });
    server.setFallback([](const LoggedRequest& r) { return StubReply::json({{"path", r.path}}); });
    RawConnection held(server.port());
    held.send("GET /first HTTP/1.1\r\nHost: h\r\n\r\n");
    while (!holding) std::this_thread::yield();
    RawConnection other(server.port());
    other.send("GET /second HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_NE(other.reply().find("/second"), std::string::npos);
    release.set_value();
    EXPECT_NE(held.reply().find("/first"), std::string::npos);
}

// A service that runs for long keeps the latest requests only, or none.
TEST(StubServer, ABoundedLogKeepsTheLatestRequests) {
    StubServer server;
    server.setFallback([](const LoggedRequest&) { return StubReply::json({{"ok", 1}}); });
    RawConnection c(server.port());
    auto get = [&](const std::string& path) {
        c.send("GET " + path + " HTTP/1.1\r\nHost: h\r\n\r\n");
        EXPECT_NE(c.reply().find("200 OK"), std::string::npos);
    };
    for (const char* path : {"/a", "/b", "/c"}) get(path);
    // With a limit of 2 and one more request, only /c and /d remain.
    server.keepRequests(2);
    get("/d");
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/c", "/d"}));
    // With a limit of 0 the count reads 0 even after /e was served, so requestCount counts the
    // kept log, not every request.
    server.keepRequests(0);
    get("/e");
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(server.lastRequest());
}

}  // namespace
