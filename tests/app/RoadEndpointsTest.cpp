/*
 * Checks, table by table, how the money endpoints of MVTradeTool and the home-data call of
 * MVHomeTool treat the stub server's replies. For each endpoint it checks the method and path on
 * the wire, how parameters are encoded, when the success handler runs, whether the waiting
 * indicator stays up, and what notice the user sees. Each iteration first resets the indicator,
 * the alert and the server log, so no case sees what an earlier one left. The last test drives the
 * home call against DemoService, first with no signed-in token and then with one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/Service.h"
#include "home/MVHomeTool.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"
#include "standin/DemoService.h"
#include "trading/MVTradeTool.h"

namespace {

using standin::StubReply;

using Op = std::function<void(const kit::Json&, ZTHTTPClient::Success, ZTHTTPClient::Failure)>;

// The four ways an endpoint treats a reply, as these tests expect them. Gated hands on only
// success-true replies, and GatedSilent does the same without ever showing the indicator. Ungated
// hands on every reply, and Forwarded also hands on every reply but keeps the indicator up after a
// success-true one.
enum class Judgement { Gated, GatedSilent, Ungated, Forwarded };

// One table row: a name for tracing, the MVTradeTool call, the method and path the stub server
// should log, and the judgement. The method is the one that goes on the wire, so
// postQueryOrderStatus is listed with GET.
struct Endpoint {
    const char* name;
    Op op;
    const char* method;  // as sent
    const char* path;
    Judgement judgement;
};

class RoadEndpointsTest : public RoadFixture {};

// Runs each of the six endpoints against a success-true and a success-false reply, twelve cases in
// all.
TEST_F(RoadEndpointsTest, TradeMoneyEndpointsAsATable) {
    const std::vector<Endpoint> endpoints = {
        {"getTradeRecharge", MVTradeTool::getTradeRechargeWithParam, "GET", "trade/recharge", Judgement::Gated},
        {"postTradeRecharge", MVTradeTool::postTradeRechargeWithParam, "POST", "trade/recharge", Judgement::Ungated},
        {"postVerifyRecharge", MVTradeTool::postVerifyRechargeWithParam, "POST", "trade/verify_recharge",
         Judgement::Forwarded},
        {"postQueryOrderStatus", MVTradeTool::postQueryOrderStatusWithParam, "GET", "trade/query_order_status",
         Judgement::GatedSilent},
        {"getShowWithdrawInfo", MVTradeTool::getShowWithdrawInfoWithParam, "GET", "trade/show_withdraw",
         Judgement::Gated},
        {"postVerfyWithdrawCode", MVTradeTool::postVerfyWithdrawCodeWithParam, "POST", "trade/withdraw",
         Judgement::Ungated},
    };
    // The same two parameters go to every endpoint, so the expected query or form body is one
    // fixed string.
    const kit::Json params = {{"amount", "100"}, {"orderId", "o-1"}};
    for (const auto& e : endpoints) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(e.name) + (ok ? " / true" : " / false"));
            MVWaitingIndicator::reset();
            Service::hideAlertView();
            server.clearLog();
            // The extra keys (code, next_step, data) let a handed-on reply be compared whole,
            // which proves it arrived unchanged; only success and message vary between the two
            // runs.
            const kit::Json reply = {{"success", ok}, {"message", ok ? "" : "请重新输入"}, {"code", 12000},
                                     {"next_step", 6}, {"data", {{"order_id", "o-1"}}}};
            server.route(e.method, e.path, StubReply::json(reply));
            RoadCalls calls;
            // The indicator is read before settle, so it shows what the call did before any reply
            // could arrive.
            e.op(params, calls.success(), calls.failure());
            const bool silent = e.judgement == Judgement::GatedSilent;
            EXPECT_EQ(MVWaitingIndicator::isVisible(), !silent);  // shown before sending
            settle(0);

            // An assertion rather than an expectation, because the request dereferenced below must
            // exist.
            ASSERT_EQ(server.requestCount(), 1u);
            auto r = *server.lastRequest();
            EXPECT_EQ(r.method, e.method);
            // The logged path carries a leading slash that the table's paths leave out.
            EXPECT_EQ(r.path, std::string("/") + e.path);
            // Parameters go as received: query for GET, form for POST.
            if (std::string(e.method) == "GET") {
                EXPECT_EQ(r.rawQuery, "amount=100&orderId=o-1");
            } else {
                EXPECT_EQ(r.body, "amount=100&orderId=o-1");
            }

            // Trace: Gated with success false gives reaches false and no success call, while
            // Ungated with success false gives reaches true and the refused reply is handed on.
            const bool reaches = ok || e.judgement == Judgement::Ungated || e.judgement == Judgement::Forwarded;
            EXPECT_EQ(calls.successes, reaches ? 1 : 0);
            if (reaches) {
                EXPECT_TRUE(calls.lastHadOperation);
                EXPECT_EQ(calls.reply, reply);
            }
            // Only Forwarded after success true leaves the indicator up; every refusal, and every
            // other judgement, ends with it hidden.
            const bool upAfter = ok && e.judgement == Judgement::Forwarded;
            EXPECT_EQ(MVWaitingIndicator::isVisible(), upAfter);
            if (silent) {
                EXPECT_EQ(MVWaitingIndicator::showCount(), 0);
            }
            // A silent call that succeeds neither shows nor dismisses, so an indicator another
            // screen put up is left alone.
            if (silent && ok) {
                EXPECT_EQ(MVWaitingIndicator::dismissCount(), 0);
            }
            // On refusal the reply's message becomes the notice for every judgement, even those
            // that also hand the reply on.
            EXPECT_EQ(noticeText(), ok ? "" : "请重新输入");
        }
    }
}

// Reads data.trade_status as an order status: 1, 4 and 6 (also the text "6") are succeeded, and 2
// is failed. Anything else, including 0, 3, null and non-numeric text, is pending, as is a reply
// whose data is not an object.
TEST_F(RoadEndpointsTest, OrderStatusReading) {
    struct Case {
        kit::Json status;
        MVTradeTool::OrderStatus expected;
    };
    using S = MVTradeTool::OrderStatus;
    for (const auto& c : std::vector<Case>{{1, S::Succeeded},
                                           {4, S::Succeeded},
                                           {6, S::Succeeded},
                                           {"6", S::Succeeded},
                                           {2, S::Failed},
                                           {0, S::Pending},
                                           {3, S::Pending},
                                           {nullptr, S::Pending},
                                           {"abc", S::Pending}}) {
        SCOPED_TRACE(c.status.dump());
        EXPECT_EQ(MVTradeTool::orderStatusFromReply({{"success", true}, {"data", {{"trade_status", c.status}}}}),
                  c.expected);
    }
    EXPECT_EQ(MVTradeTool::orderStatusFromReply({{"data", "x"}}), S::Pending);
}

// --- home data: the cached GET with its fallback -------------------------------------------------

struct HomeCase {
    const char* name;
    bool online;
    bool storedBefore;
    int replyKind;  // 0 none, 1 success true, 2 success false, 3 http 500
    // The fields from here on are expectations, and handsOnStored picks the stored reply over the
    // fresh one as what the handler receives.
    int successes;
    bool withOperation;
    bool handsOnStored;
    int failures;
    const char* notice;
};

TEST_F(RoadEndpointsTest, HomeInfoAsATable) {
    const kit::Json stored = {{"success", true}, {"data", {{"userAccountStatus", "0"}, {"asset", {{"nick", "旧"}}}}}};
    // The fresh reply carries a null nick; freshCleaned is what ends up stored, with that null
    // turned into an empty string.
    const kit::Json fresh = {{"success", true},
                             {"message", ""},
                             {"data", {{"userAccountStatus", "1"}, {"asset", {{"nick", nullptr}}}}}};
    const kit::Json freshCleaned = {{"success", true},
                                    {"message", ""},
                                    {"data", {{"userAccountStatus", "1"}, {"asset", {{"nick", ""}}}}}};
    // Trace "online, refused, stored": one request goes out and the stored reply is handed on
    // without an operation. Its message is shown and the store is left as it was. A 500 reply
    // instead reaches the failure handler once and hands nothing on.
    const std::vector<HomeCase> cases = {
        {"offline, stored", false, true, 0, 1, false, true, 0, "网络异常"},
        {"offline, nothing stored", false, false, 0, 0, false, false, 0, "网络异常"},
        {"online, true", true, true, 1, 1, true, false, 0, ""},
        {"online, refused, stored", true, true, 2, 1, false, true, 0, "请先登录"},
        {"online, refused, nothing stored", true, false, 2, 0, false, false, 0, "请先登录"},
        {"online, transport failure", true, true, 3, 0, false, false, 1, "加载失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MVWaitingIndicator::reset();
        Service::hideAlertView();
        server.clearLog();
        // The networkStatus default decides whether the call goes online at all.
        defaults().set("networkStatus", c.online);
        defaults().set("UserIndex", c.storedBefore ? stored : kit::Json());
        if (c.replyKind == 1) server.route("GET", "userIndex", StubReply::json(fresh));
        if (c.replyKind == 2)
            server.route("GET", "userIndex", StubReply::json({{"success", false}, {"message", "请先登录"}}));
        if (c.replyKind == 3) server.route("GET", "userIndex", StubReply::json(fresh, 500));

        RoadCalls calls;
        MVHomeTool::getHomeInfoWithParam(nullptr, calls.success(), calls.failure());
        // Offline, the stored reply is handed on before the call returns.
        if (!c.online) {
            EXPECT_EQ(calls.successes, c.successes);  // before the call returned
        }
        settle(0);
        EXPECT_EQ(server.requestCount(), c.online ? 1u : 0u);
        EXPECT_EQ(calls.successes, c.successes);
        EXPECT_EQ(calls.failures, c.failures);
        if (c.successes) {
            EXPECT_EQ(calls.lastHadOperation, c.withOperation);
            EXPECT_EQ(calls.reply, c.handsOnStored ? stored : fresh);
        }
        // Only a success-true reply replaces the stored value, and it is stored cleaned; a refusal
        // or a failure leaves it untouched.
        EXPECT_EQ(defaults().get("UserIndex"),
                  c.replyKind == 1 ? freshCleaned : (c.storedBefore ? stored : kit::Json()));
        // The indicator is shown once only when a request goes out, and it is never left up.
        EXPECT_EQ(MVWaitingIndicator::showCount(), c.online ? 1 : 0);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), c.notice);
    }
}

TEST_F(RoadEndpointsTest, HomeInfoFromTheDemoService) {
    standin::DemoService demo(server);
    standin::DemoService::Account a;
    a.token = "tok-demo";
    a.cell = "13800138000";
    a.nick = "小明";
    a.availableMoney = "1200.50";
    a.stockValue = "800.00";
    demo.addAccount(a);

    RoadCalls calls;
    MVHomeTool::getHomeInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(calls.successes, 0);  // nobody signed in, nothing stored
    EXPECT_EQ(noticeText(), "请先登录");

    // The demo answers only for the api_token it knows, read from the stored user.
    defaults().set("user", {{"api_token", "tok-demo"}});
    MVHomeTool::getHomeInfoWithParam(nullptr, calls.success(), calls.failure());
    settle(0);
    ASSERT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.reply["data"]["userAccountStatus"], "0");
    EXPECT_EQ(calls.reply["data"]["asset"]["availableMoney"], "1200.50");
    // 1200.50 available plus 800.00 in stock gives the 2000.50 total.
    EXPECT_EQ(calls.reply["data"]["asset"]["totalAsset"], "2000.50");
    EXPECT_EQ(calls.reply["data"]["asset"]["nick"], "小明");
    EXPECT_TRUE(defaults().has("UserIndex"));
}

}  // namespace
