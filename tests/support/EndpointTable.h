#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MVWaitingIndicator.h"
#include "app/Service.h"
#include "kit/foundation/Values.h"
#include "support/HostileReplies.h"
#include "support/RoadFixture.h"

// An endpoint wrapper's table row: the call, what reaches the service and how the reply is
// judged. checkTable() sends each row twice, answered with success true and then false.
enum class Judgement {
    Gated,           // handler only on true, indicator hidden before it
    GatedKept,       // as Gated, but the indicator stays up
    GatedSilent,     // as Gated, never showing or hiding the indicator
    HandlerThenHide, // as Gated, the indicator hidden after the handler
    Ungated,         // handler on every reply, indicator hidden
    Forwarded,       // handler on every reply, the indicator stays up on true
    ForwardedSilent, // handler on every reply, no indicator
    Cached,          // handler only on true, the cleaned reply stored under `key`
    CachedSilent,    // as Cached, no indicator
};

struct EndpointRow {
    const char* name;
    std::function<void(ZTHTTPClient::Success, ZTHTTPClient::Failure)> call;
    const char* method;
    const char* path;   // decoded, without the query
    const char* query;  // as sent
    const char* body;   // as sent
    Judgement judgement;
    const char* key = "";  // the store key of a cached row
};

class EndpointTableTest : public RoadFixture {
protected:
    void checkTable(const std::vector<EndpointRow>& rows) {
        for (const auto& row : rows)
            for (bool ok : {true, false}) check(row, ok);
    }

    // Every row answered with each hostile reply: no crash, the success handler
    // only for a reply whose `success` reads true (or on every reply for the
    // ungated kinds), never both handlers, the user told of a broken reply, no
    // indicator left up, nothing stored that was not a good reply.
    void checkHostile(const std::vector<EndpointRow>& rows) {
        const auto kinds = apptest::hostileReplies();
        for (const auto& row : rows)
            for (const auto& kind : kinds) {
                SCOPED_TRACE(std::string(row.name) + " / " + kind.name);
                MVWaitingIndicator::reset();
                Service::hideAlertView();
                if (*row.key) defaults().set(row.key, kit::Json());
                server.route(row.method, row.path, kind.reply);
                int successes = 0, failures = 0;
                kit::Json received;
                row.call(
                    [&](const ZTHTTPClient::OperationPtr&, const kit::Json& r) {
                        ++successes;
                        received = r;
                    },
                    [&](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { ++failures; });
                settle(0);
                settle(1);
                EXPECT_LE(successes + failures, 1);
                using J = Judgement;
                const bool always = row.judgement == J::Ungated || row.judgement == J::Forwarded ||
                                    row.judgement == J::ForwardedSilent;
                if (kind.broken) {
                    EXPECT_EQ(successes, 0);
                    EXPECT_EQ(noticeText(), "加载失败");
                } else if (successes && !always) {
                    EXPECT_TRUE(kit::boolValue(kit::valueForKey(received, "success")));
                }
                const bool keeps = successes && (row.judgement == J::GatedKept || row.judgement == J::Forwarded);
                if (!keeps) {
                    EXPECT_FALSE(MVWaitingIndicator::isVisible());
                }
                if (*row.key && (kind.broken || !successes)) {
                    EXPECT_TRUE(defaults().get(row.key).is_null());
                }
            }
    }

private:
    void check(const EndpointRow& e, bool ok) {
        SCOPED_TRACE(std::string(e.name) + (ok ? " / true" : " / false"));
        MVWaitingIndicator::reset();
        Service::hideAlertView();
        server.clearLog();
        if (*e.key) defaults().set(e.key, kit::Json());
        const kit::Json reply = {{"success", ok}, {"message", ok ? "" : "不行"}, {"data", {{"v", nullptr}}}};
        server.route(e.method, e.path, standin::StubReply::json(reply));

        int calls = 0;
        bool upDuringHandler = false;
        kit::Json received;
        e.call(
            [&](const ZTHTTPClient::OperationPtr&, const kit::Json& r) {
                ++calls;
                received = r;
                upDuringHandler = MVWaitingIndicator::isVisible();
            },
            [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { ADD_FAILURE() << "transport"; });
        settle(0);

        ASSERT_EQ(server.requestCount(), 1u);
        const auto r = *server.lastRequest();
        EXPECT_EQ(r.method, e.method);
        EXPECT_EQ(r.path, std::string("/") + e.path);
        EXPECT_EQ(r.rawQuery, e.query);
        EXPECT_EQ(r.body, e.body);

        using J = Judgement;
        const J j = e.judgement;
        const bool silent = j == J::GatedSilent || j == J::ForwardedSilent || j == J::CachedSilent;
        const bool always = j == J::Ungated || j == J::Forwarded || j == J::ForwardedSilent;
        EXPECT_EQ(calls, ok || always ? 1 : 0);
        if (calls) {
            EXPECT_EQ(received, reply);
        }
        EXPECT_EQ(MVWaitingIndicator::showCount() > 0, !silent);
        if (calls && !silent) {
            EXPECT_EQ(upDuringHandler, j == J::HandlerThenHide || j == J::GatedKept || (j == J::Forwarded && ok));
        }
        EXPECT_EQ(MVWaitingIndicator::isVisible(), ok && (j == J::GatedKept || j == J::Forwarded));
        if (*e.key) {
            EXPECT_EQ(defaults().get(e.key), ok ? Service::processDictionaryIsNSNull(reply) : kit::Json());
        }
        EXPECT_EQ(noticeText(), ok ? "" : "不行");
    }
};
