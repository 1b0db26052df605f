/*
 * Exercises the home and message request helpers against a stubbed server. Each helper is called
 * with success and failure callbacks recorded by RoadCalls, the loop is settled, and the test
 * checks the requests logged, the reply handed on and what was left in defaults. The plain
 * endpoints go through the base fixture's table checks. The loan overview and recent loans helpers
 * are driven through online, first-login and stored-reply cases, and the margin helper is checked
 * for how it reshapes a reply and answers offline. The message list is checked for which sources
 * and pages it caches. Cases inside one test share the server log, the alert and defaults, so each
 * case resets them before it calls.
 */
#include <gtest/gtest.h>

#include "home/MVHomeTool.h"
#include "home/MVLoanOverviewModel.h"
#include "home/MVMessageTool.h"
#include "home/MVRecentLoansModel.h"
#include "kit/foundation/Bundle.h"
#include "support/EndpointTable.h"
#include "support/RoadCalls.h"

namespace {

using J = Judgement;
using S = ZTHTTPClient::Success;
using F = ZTHTTPClient::Failure;
using standin::StubReply;

// Adds nothing to EndpointTableTest, whose server stub, defaults, settle and table checks the
// tests below use.
class HomeToolTest : public EndpointTableTest {};

TEST_F(HomeToolTest, PlainEndpointsAsATable) {
    // Each row gives a label, a wrapper that calls the helper with the recorded callbacks, then
    // the expected method, path and encoded parameters, the judgement and, for cached rows, the
    // defaults key. The "m 1" ID in the second row must arrive as msgId=m%201, so it is renamed
    // and percent-encoded.
    const std::vector<EndpointRow> rows = {
        {"getWarnInfo", [](S s, F f) { MVHomeTool::getWarnInfoWithParam(nullptr, s, f); }, "GET", "warn", "", "",
         J::Gated},
        {"putMarkReadMessages", [](S s, F f) { MVMessageTool::putMarkReadMessagesWithParam({{"ID", "m 1"}}, s, f); },
         "PUT", "msg/mark", "msgId=m%201", "", J::Gated},
        {"getUnReadMessages", [](S s, F f) { MVMessageTool::getUnReadMessagesSuccess(s, f); }, "GET", "msg/count",
         "", "", J::Cached, "MessageUnReadCount"},
        {"getMessages, system",
         [](S s, F f) {
             MVMessageTool::getMessagesWithParam(
                 {{"pageIndex", "1"}, {"pageSize", "10"}, {"status", "3"}, {"source", "100"}}, s, f);
         },
         "GET", "msg/list", "pageIndex=1&pageSize=10&status=3&source=100", "", J::Cached, "SystemMessageList"},
        {"getMessages, activity",
         [](S s, F f) {
             MVMessageTool::getMessagesWithParam(
                 {{"pageIndex", "1"}, {"pageSize", "10"}, {"status", "3"}, {"source", "200"}}, s, f);
         },
         "GET", "msg/list", "pageIndex=1&pageSize=10&status=3&source=200", "", J::Cached, "ActivityMessageList"},
    };
    // The same rows go through both checks, so every endpoint here is also tried against hostile
    // replies.
    checkTable(rows);
    checkHostile(rows);
}

// --- overview and recent loans: the shipped data until one reply was stored -----------------------

struct PublicCase {
    const char* name;
    bool online;
    // Whether "isFirstLogin" is set before the call. Both helpers share that flag, so it can be
    // set while this helper's own key is empty, as in the third case.
    bool firstLogin;
    // Whether this helper's own defaults key holds the stored reply before the call.
    bool stored;
    int replyKind;  // 0 none, 1 success true, 2 success false
    const char* handedOn;  // "", "shipped", "stored", "fresh"
    // The expected operation flag on the handed success, which only a fresh server reply carries.
    bool withOperation;
};

TEST_F(HomeToolTest, PublicHomeDataAsATable) {
    using Call = void (*)(const kit::Json&, S, F);
    // Pairs the key used for both the bundled data and defaults with the request path and the
    // helper under test.
    struct Road {
        const char* key;
        const char* path;
        Call call;
    };
    const std::vector<Road> roads = {{"LoanOverview", "loanOverview", MVHomeTool::getHomeLoanOverviewWithParam},
                                     {"RecentLoans", "recentLoans", MVHomeTool::getHomeRecentLoansWithParam}};
    // Offline with nothing stored and no flag hands on the shipped bundle. Offline with the flag
    // set hands on only what is stored, or nothing at all. A success online hands on the fresh
    // reply. A refused reply falls back to the stored one, or hands on nothing.
    const std::vector<PublicCase> cases = {
        {"offline, never stored", false, false, false, 0, "shipped", false},
        {"offline, flag set, stored", false, true, true, 0, "stored", false},
        {"offline, flag set by the other, nothing stored", false, true, false, 0, "", false},
        {"online, true", true, false, false, 1, "fresh", true},
        {"online, refused, stored", true, true, true, 2, "stored", false},
        {"online, refused, nothing stored", true, false, false, 2, "", false},
    };
    for (const auto& road : roads) {
        const kit::Json shipped = kit::Bundle::loadJson(road.key);
        ASSERT_TRUE(shipped.is_object()) << road.key;
        const kit::Json stored = {{"success", true}, {"data", "stored"}};
        // The null nick lets the test see that the stored copy has been reshaped (see the check on
        // the stored nick).
        const kit::Json fresh = {{"success", true}, {"message", ""}, {"data", {{"nick", nullptr}}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(road.key) + ": " + c.name);
            Service::hideAlertView();
            server.clearLog();
            defaults().set("networkStatus", c.online);
            // A null value clears the flag instead of setting it to false.
            defaults().set("isFirstLogin", c.firstLogin ? kit::Json(true) : kit::Json());
            defaults().set(road.key, c.stored ? stored : kit::Json());
            // Offline cases get no route, because they must send no request at all.
            if (c.replyKind) {
                server.route("GET", road.path,
                             StubReply::json(c.replyKind == 1 ? fresh
                                                              : kit::Json{{"success", false}, {"message", "忙"}}));
            }
            RoadCalls calls;
            road.call(nullptr, calls.success(), calls.failure());
            settle(0);
            EXPECT_EQ(server.requestCount(), c.online ? 1u : 0u);
            const std::string handed = c.handedOn;
            EXPECT_EQ(calls.successes, handed.empty() ? 0 : 1);
            if (!handed.empty()) {
                EXPECT_EQ(calls.lastHadOperation, c.withOperation);
                // The expected reply is chosen from the handedOn text: "shipped", then "stored",
                // otherwise the fresh reply.
                EXPECT_EQ(calls.reply, handed == "shipped" ? shipped : handed == "stored" ? stored : fresh);
            }
            // The flag ends true if it was set before or if a success reply came. A refused reply
            // does not set it.
            EXPECT_EQ(defaults().boolForKey("isFirstLogin"), c.firstLogin || c.replyKind == 1);
            if (c.replyKind == 1) {
                // The null nick of the fresh reply is stored as an empty string.
                EXPECT_EQ(defaults().get(road.key)["data"]["nick"], "");
            }
            if (!c.online) {
                // Every offline case shows the network notice, whatever was handed on.
                EXPECT_EQ(noticeText(), "网络异常");
            }
        }
    }
}

// Checks that the bundled files parse into records with non-empty amounts and rows, so the shipped
// fallback fits the models.
TEST_F(HomeToolTest, ShippedDataReadAsTheirRecords) {
    const auto overview = MVLoanOverviewModel::fromDict(kit::Bundle::loadJson("LoanOverview")["data"]);
    EXPECT_FALSE(overview.loanUserAmount.empty());
    EXPECT_FALSE(overview.totalLoanMoney.empty());
    const auto recent = MVRecentLoansModel::arrayFromDicts(kit::Bundle::loadJson("RecentLoans")["data"]);
    ASSERT_FALSE(recent.empty());
    for (const auto& row : recent) {
        EXPECT_FALSE(row.nick.empty());
        EXPECT_FALSE(row.borrowMoney.empty());
    }
}

// --- added margin: reshaped, stored, and offline answered twice --------------------------------

TEST_F(HomeToolTest, AddedMarginIsReshapedToTheRecordsFields) {
    // The reply mixes a number, numeric strings and a null, plus a key the record does not
    // declare, and a list row with an extra field.
    const kit::Json reply = kit::Json::parse(R"({"success": true, "message": "", "data": {
        "totalSafeMoney": 1200.5, "warnLine": "900", "debtMoney": null, "closeSafeMoney": "800", "asset": "5000",
        "planCashDeposit": "1200.50", "undeclared": "x",
        "closeList": [{"stockCode": "600000", "stockName": "浦发银行", "price": 9.5, "shares": 1000, "more": 1}]}})");
    server.route("GET", "safeMoney2Supplement", StubReply::json(reply));
    RoadCalls calls;
    MVHomeTool::getAddBailWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    ASSERT_EQ(calls.successes, 1);
    const kit::Json& got = calls.reply;
    // The number 1200.5 comes back as the string "1200.5" and the null as "". The unknown key and
    // the nested list are left out of safeMoneySupplement.
    EXPECT_EQ(got["safeMoneySupplement"]["totalSafeMoney"], "1200.5");
    EXPECT_EQ(got["safeMoneySupplement"]["debtMoney"], "");
    EXPECT_FALSE(got["safeMoneySupplement"].contains("undeclared"));
    EXPECT_FALSE(got["safeMoneySupplement"].contains("closeList"));
    // The close list becomes its own array, with shares 1000 turned into "1000" and the extra
    // "more" field dropped.
    ASSERT_EQ(got["safeMoneySupplementAsset"].size(), 1u);
    EXPECT_EQ(got["safeMoneySupplementAsset"][0]["shares"], "1000");
    EXPECT_FALSE(got["safeMoneySupplementAsset"][0].contains("more"));
    // The reshaped reply, not the raw one, is what gets stored under "addBail".
    EXPECT_EQ(defaults().get("addBail"), got);

    // A null data still yields both keys, with an empty asset array and empty-string fields.
    const kit::Json bare = MVHomeTool::addBailFromData(nullptr);
    EXPECT_EQ(bare["safeMoneySupplementAsset"], kit::Json::array());
    EXPECT_EQ(bare["safeMoneySupplement"]["asset"], "");
}

// When offline, the margin helper answers at once from "addBail" (or with an empty object) without
// the operation flag. It still sends the request, and the dropped reply then counts as one
// failure.
TEST_F(HomeToolTest, AddedMarginOfflineAnswersAtOnceAndStillAsks) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "nothing stored");
        Service::hideAlertView();
        server.clearLog();
        defaults().set("networkStatus", false);
        const kit::Json kept = {{"safeMoneySupplement", {{"asset", "1"}}}, {"safeMoneySupplementAsset", kit::Json::array()}};
        defaults().set("addBail", stored ? kept : kit::Json());
        // The dropped reply makes the request fail, which checks that the early answer does not
        // stop the failure callback from running later.
        server.route("GET", "safeMoney2Supplement", StubReply::dropped());
        RoadCalls calls;
        MVHomeTool::getAddBailWithParam(nullptr, calls.success(), calls.failure());
        EXPECT_EQ(calls.successes, 1);  // before the call returned
        EXPECT_FALSE(calls.lastHadOperation);
        // With nothing stored, the early answer is an empty object rather than null.
        EXPECT_EQ(calls.reply, stored ? kept : kit::Json::object());
        settle(0);
        EXPECT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(calls.failures, 1);
    }
}

// --- messages: a cache per source, first pages only ----------------------------------------------

TEST_F(HomeToolTest, MessagePagesAndSourcesAsATable) {
    struct Case {
        const char* name;
        const char* source;
        const char* page;
        bool online;
        bool stored;
        bool sent;
        bool handed;     // the handler ran
        bool written;    // the reply was stored
    };
    // Sources 100 and 200 have cache keys and 300 has none, so 300 is sent even offline and never
    // cached. Only page 1 is ever written. Offline, page 2 is answered with the stored page 1.
    const std::vector<Case> cases = {
        {"system page 1", "100", "1", true, false, true, true, true},
        {"system page 2 is not stored", "100", "2", true, true, true, true, false},
        {"activity offline, stored", "200", "1", false, true, false, true, false},
        {"activity offline, nothing stored", "200", "1", false, false, false, false, false},
        {"activity offline, page 2 hands page 1", "200", "2", false, true, false, true, false},
        {"other source offline is still sent", "300", "1", false, false, true, true, false},
    };
    const kit::Json page1 = {{"success", true}, {"data", {{"page", 1}, {"hasNext", true}}}};
    const kit::Json fresh = {{"success", true}, {"data", {{"page", 9}, {"hasNext", false}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Service::hideAlertView();
        server.clearLog();
        defaults().set("networkStatus", c.online);
        // An empty key means the source has no cache, so the defaults are neither seeded nor
        // checked for it.
        const std::string key = MVMessageTool::cacheKeyForSource(c.source);
        if (!key.empty()) defaults().set(key, c.stored ? page1 : kit::Json());
        server.route("GET", "msg/list", StubReply::json(fresh));
        RoadCalls calls;
        MVMessageTool::getMessagesWithParam(
            {{"pageIndex", c.page}, {"pageSize", "10"}, {"status", "3"}, {"source", c.source}}, calls.success(),
            calls.failure());
        settle(0);
        EXPECT_EQ(server.requestCount(), c.sent ? 1u : 0u);
        EXPECT_EQ(calls.successes, c.handed ? 1 : 0);
        if (c.handed) {
            // A sent request hands on the fresh reply, and an unsent one hands on the stored page
            // 1.
            EXPECT_EQ(calls.reply, c.sent ? fresh : page1);
        }
        if (!key.empty()) {
            // The key holds the fresh reply only when the case writes it. Otherwise it keeps
            // whatever was seeded.
            EXPECT_EQ(defaults().get(key), c.written ? fresh : (c.stored ? page1 : kit::Json()));
        }
    }
    // An integer source maps to the same key as the string "100" used in the table.
    EXPECT_EQ(MVMessageTool::cacheKeyForSource(100), "SystemMessageList");
}

}  // namespace
