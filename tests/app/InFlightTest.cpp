// A request in flight on the road: how long it holds its control, and which
// endings leave its outcome unknown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InFlight.h"
#include "app/MVToolSupport.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"

namespace {

using standin::StubReply;
using M = MVToolSupport::Method;

class InFlightTest : public RoadFixture {
protected:
    void TearDown() override { ZTHTTPClient::setTimeoutSeconds(0); }

    // Sends a gated POST of `path` as `sending`'s request; reloads count in `reloads`.
    void sendGated(InFlight& sending, const std::string& path, RoadCalls& calls) {
        sending.send([&] { MVToolSupport::gated(M::POST, MVToolSupport::url(path), {}, calls.success(), calls.failure()); },
                      [this] {
                          ++reloads;
                          MVToolSupport::gated(M::GET, MVToolSupport::url("truth"), {}, nullptr, nullptr);
                      });
    }
    int reloads = 0;
};

// Busy from sending until the reply has been delivered, however it ends; a
// refusal that the gated wrapper drops frees it too.
TEST_F(InFlightTest, HoldsUntilAnsweredInAnyWay) {
    struct Case {
        const char* what;
        StubReply reply;
        int successes;
    };
    const Case cases[] = {
        {"accepted", StubReply::json({{"success", true}}), 1},
        {"refused", StubReply::json({{"success", false}, {"message", "不行"}}), 0},
        {"not found", StubReply::notFound(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InFlight sending;
        RoadCalls calls;
        server.route("POST", "act", c.reply);
        sendGated(sending, "act", calls);
        EXPECT_TRUE(sending.busy());
        settle(0);
        EXPECT_FALSE(sending.busy());
        EXPECT_EQ(calls.successes, c.successes);
        EXPECT_EQ(reloads, 0);
    }
}

// A request that left and got no answer may have been carried out: our own
// notice, and the reload holds the control until it is answered. One that
// never reached anybody, or was turned away (4xx), is a plain failure, and so
// is any failure of a request sent outside send() or inside hold().
TEST_F(InFlightTest, OnlyARequestThatLeftWithoutAnAnswerIsUnknown) {
    server.route("GET", "truth", StubReply::json({{"success", true}}));
    struct Case {
        const char* what;
        StubReply reply;
        bool unknown;
    };
    const Case cases[] = {
        {"dropped", StubReply::dropped(), true},
        {"server error", StubReply::text("oops", "text/plain", 502), true},
        {"broken body", StubReply::brokenJson(), true},
        {"timed out", StubReply::endless(), true},
        {"turned away", StubReply::text("no", "text/plain", 403), false},
    };
    ZTHTTPClient::setTimeoutSeconds(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("POST", "act", c.reply);
        reloads = 0;
        const std::size_t truthAsked = requestsTo("GET", "truth");
        InFlight sending;
        RoadCalls calls;
        sendGated(sending, "act", calls);
        ASSERT_TRUE(answerUntil([&] { return calls.failures == 1; }));
        EXPECT_EQ(noticeText(), c.unknown ? InFlight::kUnknownNotice : "加载失败");
        EXPECT_EQ(reloads, c.unknown ? 1 : 0);
        EXPECT_EQ(sending.busy(), c.unknown);
        settle(0);
        EXPECT_FALSE(sending.busy());
        EXPECT_EQ(requestsTo("GET", "truth") - truthAsked, c.unknown ? 1u : 0u);
        settle(3);

        // The same ending of a request that only asks is a plain failure.
        InFlight asking;
        RoadCalls plain;
        asking.hold([&] { MVToolSupport::gated(M::POST, MVToolSupport::url("act"), {}, plain.success(), plain.failure()); });
        EXPECT_TRUE(asking.busy());
        settle(0);
        EXPECT_EQ(plain.failures, 1);
        EXPECT_EQ(noticeText(), "加载失败");
        EXPECT_FALSE(asking.busy());
        settle(3);
    }
}

// No connection could be made: the request reached nobody.
TEST_F(InFlightTest, ARequestThatReachedNobodyIsAPlainFailure) {
    const std::string base = ZTHTTPClient::baseURL();
    ZTHTTPClient::setBaseURL("http://127.0.0.1:1/");
    InFlight sending;
    RoadCalls calls;
    sendGated(sending, "act", calls);
    settle(0);
    ZTHTTPClient::setBaseURL(base);
    EXPECT_EQ(calls.failures, 1);
    EXPECT_EQ(noticeText(), "加载失败");
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(sending.busy());
}

}  // namespace
