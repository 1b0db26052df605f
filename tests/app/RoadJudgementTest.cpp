/*
 * Checks MVToolSupport's request helpers directly against the stub server: gated, ungated and
 * forwarded, silent gating, transport failure, null handlers and cachedGet with its options. Each
 * helper gets a full URL from server.url and a success and failure handler from RoadCalls, and
 * results are read after settle(0). The cached-GET table sets networkStatus and the value stored
 * under "K" before each call. Afterwards it checks the handed-on reply, the stored value, the
 * indicator and the notice.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/MVToolSupport.h"
#include "app/Service.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"

namespace {

using standin::StubReply;
using M = MVToolSupport::Method;
using I = MVToolSupport::Indicator;

// Both replies are compared whole against what the handlers receive, and kFalse's message is the
// notice a refusal should leave.
const kit::Json kTrue = {{"success", true}, {"message", ""}, {"data", {{"v", nullptr}}}};
const kit::Json kFalse = {{"success", false}, {"message", "不行"}, {"code", 12002}};

using Call = std::function<void(const std::string& url, MVToolSupport::Success, MVToolSupport::Failure)>;

// One helper call shape, with whether it shows the indicator and what it does after each kind of
// reply.
struct Kind {
    const char* name;
    Call call;
    bool showsBeforeSending;
    // After a reply with success true / not true.
    bool callsOnTrue, indicatorAfterTrue;
    bool callsOnFalse;
};

class RoadJudgementTest : public RoadFixture {};

// Trace: "gated" with a refused reply calls no handler and hides the indicator, while "forwarded"
// with the same reply calls the success handler with kFalse.
TEST_F(RoadJudgementTest, FourJudgementsAsATable) {
    const std::vector<Kind> kinds = {
        {"gated",
         [](const std::string& u, auto s, auto f) { MVToolSupport::gated(M::POST, u, {{"a", 1}}, s, f); }, true,
         true, false, false},
        {"gated, indicator kept",
         [](const std::string& u, auto s, auto f) {
             // I::Shown with a trailing true keeps the indicator up after success true, so this
             // behaves like forwarded on success but still swallows refusals.
             MVToolSupport::gated(M::POST, u, {{"a", 1}}, s, f, I::Shown, true);
         },
         true, true, true, false},
        {"ungated",
         [](const std::string& u, auto s, auto f) { MVToolSupport::ungated(M::POST, u, {{"a", 1}}, s, f); }, true,
         true, false, true},
        {"forwarded",
         [](const std::string& u, auto s, auto f) { MVToolSupport::forwarded(M::POST, u, {{"a", 1}}, s, f); },
         true, true, true, true},
    };
    for (const auto& kind : kinds) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (ok ? " / true" : " / false"));
            MVWaitingIndicator::reset();
            server.route("POST", "ep", StubReply::json(ok ? kTrue : kFalse));
            RoadCalls calls;
            kind.call(server.url("ep"), calls.success(), calls.failure());
            EXPECT_EQ(MVWaitingIndicator::isVisible(), kind.showsBeforeSending);
            settle(0);
            const bool called = ok ? kind.callsOnTrue : kind.callsOnFalse;
            EXPECT_EQ(calls.successes, called ? 1 : 0);
            // A refusal is not a failure: the failure handler stays silent in every case.
            EXPECT_EQ(calls.failures, 0);
            if (called) {
                EXPECT_TRUE(calls.lastHadOperation);
                EXPECT_EQ(calls.reply, ok ? kTrue : kFalse);  // as received, nulls kept
            }
            // A refused reply always ends with the indicator gone (the road hid it).
            EXPECT_EQ(MVWaitingIndicator::isVisible(), ok ? kind.indicatorAfterTrue : false);
        }
    }
}

// A silent gated GET must not show or dismiss, so an indicator a screen showed before the call is
// still visible afterwards.
TEST_F(RoadJudgementTest, SilentGatedLeavesSomeoneElsesIndicatorAlone) {
    server.route("GET", "q", StubReply::json(kTrue));
    MVWaitingIndicator::show("加载中...");  // shown by a screen
    const int shows = MVWaitingIndicator::showCount();
    RoadCalls calls;
    MVToolSupport::gated(M::GET, server.url("q"), {{"orderId", "7"}}, calls.success(), calls.failure(), I::Silent);
    settle(0);
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(MVWaitingIndicator::showCount(), shows);
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
    EXPECT_EQ(MVWaitingIndicator::dismissCount(), 0);
}

// A 503 counts as a failure even with a success-true body, for all four helpers including
// cachedGet; the failure handler gets an operation, and the indicator is hidden.
TEST_F(RoadJudgementTest, FailureReachesTheFailureHandlerOnly) {
    server.route("GET", "x", StubReply::json({{"success", true}}, 503));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        RoadCalls calls;
        const std::string u = server.url("x");
        switch (k) {
            case 0: MVToolSupport::gated(M::GET, u, nullptr, calls.success(), calls.failure()); break;
            case 1: MVToolSupport::ungated(M::GET, u, nullptr, calls.success(), calls.failure()); break;
            case 2: MVToolSupport::forwarded(M::GET, u, nullptr, calls.success(), calls.failure()); break;
            case 3: MVToolSupport::cachedGet(u, nullptr, "K", calls.success(), calls.failure()); break;
        }
        settle(0);
        EXPECT_EQ(calls.successes, 0);
        EXPECT_EQ(calls.failures, 1);
        EXPECT_TRUE(calls.lastHadOperation);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), "加载失败");
    }
}

// Null handlers still let each helper send, so all three requests reach the server and the replies
// are dropped.
TEST_F(RoadJudgementTest, EmptyHandlersAreHarmless) {
    server.route("GET", "x", StubReply::json(kTrue));
    MVToolSupport::gated(M::GET, server.url("x"), nullptr, nullptr, nullptr);
    MVToolSupport::ungated(M::GET, server.url("x"), nullptr, nullptr, nullptr);
    MVToolSupport::cachedGet(server.url("x"), nullptr, "K", nullptr, nullptr);
    settle(0);
    EXPECT_EQ(server.requestCount(), 3u);
}

// --- cached GET ------------------------------------------------------------------------------------

struct CachedCase {
    const char* name;
    bool online;
    kit::Json stored;  // under "K" before the call (null: none)
    kit::Json reply;   // null: no request expected
    // Copied into CacheOptions: hand on the stored reply after a refusal, and hand on the cleaned
    // reply instead of the raw one.
    bool fallback;
    bool handOnCleaned;
    // expectations
    int successes;
    bool withOperation;
    kit::Json handedOn;
    kit::Json storedAfter;
    const char* notice;
};

TEST_F(RoadJudgementTest, CachedGetAsATable) {
    const kit::Json stored = {{"success", true}, {"data", {{"n", "old"}}}};
    // Cleaning turns the top-level null under n into an empty string but leaves the null inside
    // the list and the "<null>" text as they are.
    const kit::Json fresh = {{"success", true}, {"data", {{"n", nullptr}, {"list", {nullptr, "<null>"}}}}};
    const kit::Json freshCleaned = {{"success", true}, {"data", {{"n", ""}, {"list", {nullptr, "<null>"}}}}};
    // The data string alone is kMaxStoredReplyBytes long, so the whole reply is over the limit: it
    // is handed on, but the older stored value stays.
    const kit::Json vast = {{"success", true}, {"data", std::string(MVToolSupport::kMaxStoredReplyBytes, 'x')}};
    // Trace "online, refused, fallback": the stored reply is handed on without an operation, the
    // refusal's message is shown, and the store is unchanged; with nothing stored no success call
    // happens.
    const std::vector<CachedCase> cases = {
        {"online, larger than any real reply", true, stored, vast, false, false, 1, true, vast, stored, ""},
        {"offline, nothing stored", false, nullptr, nullptr, false, false, 0, false, nullptr, nullptr, "网络异常"},
        {"offline, stored", false, stored, nullptr, false, false, 1, false, stored, stored, "网络异常"},
        {"online, true", true, stored, fresh, false, false, 1, true, fresh, freshCleaned, ""},
        {"online, true, cleaned handed on", true, nullptr, fresh, false, true, 1, true, freshCleaned, freshCleaned,
         ""},
        {"online, refused", true, stored, kFalse, false, false, 0, false, nullptr, stored, "不行"},
        {"online, refused, fallback", true, stored, kFalse, true, false, 1, false, stored, stored, "不行"},
        {"online, refused, fallback, nothing stored", true, nullptr, kFalse, true, false, 0, false, nullptr, nullptr,
         "不行"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Service::hideAlertView();
        MVWaitingIndicator::reset();
        server.clearLog();
        defaults().set("networkStatus", c.online);
        defaults().set("K", c.stored);
        if (!c.reply.is_null()) server.route("GET", "cached", StubReply::json(c.reply));

        MVToolSupport::CacheOptions options;
        options.fallbackOnRefusal = c.fallback;
        options.handOnCleaned = c.handOnCleaned;
        RoadCalls calls;
        // The page parameter goes into the query as "page=0", checked after settling.
        MVToolSupport::cachedGet(server.url("cached"), {{"page", 0}}, "K", calls.success(), calls.failure(),
                                 options);
        if (!c.online) {
            // Answered from the store before the call returns, with no request and no indicator.
            EXPECT_EQ(calls.successes, c.successes);
            EXPECT_EQ(MVWaitingIndicator::showCount(), 0);
        } else {
            EXPECT_TRUE(MVWaitingIndicator::isVisible());
        }
        settle(0);
        EXPECT_EQ(server.requestCount(), c.online ? 1u : 0u);
        EXPECT_EQ(calls.successes, c.successes);
        if (c.successes) {
            EXPECT_EQ(calls.lastHadOperation, c.withOperation);
            EXPECT_EQ(calls.reply, c.handedOn);
        }
        // An empty stored value comes back as null, matching the rows that list nullptr.
        EXPECT_EQ(defaults().get("K"), c.storedAfter);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), c.notice);
        if (c.online) {
            EXPECT_EQ(server.lastRequest()->rawQuery, "page=0");
        }
    }
}

}  // namespace
