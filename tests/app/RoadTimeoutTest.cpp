/*
 * Sends the endpoint calls of MVUserTool, MVTradeTool, MVStockInfoTool, MVHomeTool, MVMessageTool
 * and MVLoansTool all at once to a stub service that stalls. It checks that each call ends in its
 * failure handler exactly once with a timed-out error. The fixture shortens ZTHTTPClient's
 * time-out for its life and restores the default in TearDown. checkStalled installs one fallback
 * reply for every path, sends a whole table and settles; for stalls that answer late, it first
 * waits past the late replies before counting. A separate test checks the setting itself: fifteen
 * seconds by default, settable, and zero restores the default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/MVUserTool.h"
#include "app/MVWaitingIndicator.h"
#include "app/Service.h"
#include "financing/MVLoansTool.h"
#include "home/MVHomeTool.h"
#include "home/MVMessageTool.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"
#include "trading/MVStockInfoTool.h"
#include "trading/MVTradeTool.h"

namespace {

using standin::StubReply;
using S = ZTHTTPClient::Success;
using F = ZTHTTPClient::Failure;

// A short whole-request time-out for the fixture's life, so a table of
// stalled requests waits a second rather than fifteen. Shorter, a burst of
// twenty-odd requests may not all reach the service in time on a busy
// machine: the transfer thread opens a connection for each.
constexpr double kShortTimeout = 1.0;

// A table entry: a name for tracing, and a sender that issues one endpoint call with the handlers
// it is given.
struct Call {
    const char* name;
    std::function<void(S, F)> send;
};

struct StallKind {
    const char* name;
    StubReply reply;
    bool answersLate;  // the service still answers, after the time-out
};

// Seventeen user calls; lambdas capture p by value, so it outlives this function, and calls
// needing other arguments build their own.
std::vector<Call> userCalls() {
    const kit::Json p = {{"a", "1"}};
    return {
        {"checkCell", [](S s, F f) { MVUserTool::checkCellWithCell("13800138000", s, f); }},
        {"verifyCode", [=](S s, F f) { MVUserTool::verifyCodeWithParam(p, s, f); }},
        {"setNick", [=](S s, F f) { MVUserTool::setNickWithParam(p, s, f); }},
        {"setRealName", [=](S s, F f) { MVUserTool::setRealNameWithParam(p, s, f); }},
        {"bindCard", [=](S s, F f) { MVUserTool::bindCardWithParam(p, s, f); }},
        {"bindCardVerify", [=](S s, F f) { MVUserTool::bindCardVerifyWithParam(p, s, f); }},
        {"getBankcardList", [=](S s, F f) { MVUserTool::getBankcardListWithParam(p, s, f); }},
        {"setTradePwd", [=](S s, F f) { MVUserTool::setTradePwdWithParam(p, s, f); }},
        {"updatePwdToSendSMS", [=](S s, F f) { MVUserTool::updatePwdToSendSMSWithParam(p, s, f); }},
        {"updatePwdToVerifyCode", [=](S s, F f) { MVUserTool::updatePwdToVerifyCodeWithParam(p, s, f); }},
        {"updatePwdToVerifyID", [=](S s, F f) { MVUserTool::updatePwdToVerifyIDWithParam(p, s, f); }},
        {"updatePwd", [=](S s, F f) { MVUserTool::updatePwdWithParam(p, s, f); }},
        {"canUpdataPassword", [=](S s, F f) { MVUserTool::canUpdataPasswordWithParam(p, s, f); }},
        {"getWalletRecords", [](S s, F f) { MVUserTool::getWalletRecordsWithParam({{"page", 1}}, s, f); }},
        {"getCommissions", [](S s, F f) { MVUserTool::getCommissionsWithParam({{"page", 1}}, s, f); }},
        {"getCommissionsDetails", [=](S s, F f) { MVUserTool::getCommissionsDetailsWithParam(p, s, f); }},
        {"uploadPhoto", [=](S s, F f) { MVUserTool::uploadPhotoWithParam(p, nullptr, s, f); }},
    };
}

// Twenty-one trading calls sharing one parameter set, including the three stock-info and quote
// calls that take other forms.
std::vector<Call> tradeCalls() {
    const kit::Json p = {{"stockCode", "600000"}, {"page", 0}};
    return {
        {"getFryPage", [=](S s, F f) { MVTradeTool::getFryPageWithParam(p, s, f); }},
        {"getBuyPage", [=](S s, F f) { MVTradeTool::getBuyPageWithParam(p, s, f); }},
        {"postCreatBuy", [=](S s, F f) { MVTradeTool::postCreatBuyWithParam(p, s, f); }},
        {"postCreatSell", [=](S s, F f) { MVTradeTool::postCreatSellWithParam(p, s, f); }},
        {"postQueryEntrustNo", [=](S s, F f) { MVTradeTool::postQueryEntrustNoWithParam(p, s, f); }},
        {"getHolding", [=](S s, F f) { MVTradeTool::getHoldingWithParam(p, s, f); }},
        {"getCallBackPage", [=](S s, F f) { MVTradeTool::getCallBackPageWithParam(p, s, f); }},
        {"postCreateCancel", [=](S s, F f) { MVTradeTool::postCreateCancelWithParam(p, s, f); }},
        {"postQueryWithDrawStatus", [=](S s, F f) { MVTradeTool::postQueryWithDrawStatusWithParam(p, s, f); }},
        {"getDetailsToday", [=](S s, F f) { MVTradeTool::getDetailsTodayWithParam(p, s, f); }},
        {"getEntrustsToday", [=](S s, F f) { MVTradeTool::getEntrustsTodayWithParam(p, s, f); }},
        {"getWarnInfo", [=](S s, F f) { MVTradeTool::getWarnInfoWithParam(p, s, f); }},
        {"getTimelyInfo", [](S s, F f) { MVTradeTool::getTimelyInfoWithStockCode("600000", s, f); }},
        {"getStockDetail", [=](S s, F f) { MVTradeTool::getStockDetailWithRequestWithParam(p, s, f); }},
        {"getTradeRecharge", [=](S s, F f) { MVTradeTool::getTradeRechargeWithParam(p, s, f); }},
        {"postTradeRecharge", [=](S s, F f) { MVTradeTool::postTradeRechargeWithParam(p, s, f); }},
        {"postVerifyRecharge", [=](S s, F f) { MVTradeTool::postVerifyRechargeWithParam(p, s, f); }},
        {"postQueryOrderStatus", [=](S s, F f) { MVTradeTool::postQueryOrderStatusWithParam(p, s, f); }},
        {"getShowWithdrawInfo", [=](S s, F f) { MVTradeTool::getShowWithdrawInfoWithParam(p, s, f); }},
        {"postVerfyWithdrawCode", [=](S s, F f) { MVTradeTool::postVerfyWithdrawCodeWithParam(p, s, f); }},
        {"getStockInfo", [=](S s, F f) { MVStockInfoTool::getStockInfoWithParam(p, s, f); }},
    };
}

// Twenty-two home, message and loan calls; the shared set carries id, page and deadline together
// for all of them.
std::vector<Call> homeAndLoanCalls() {
    const kit::Json p = {{"id", "7"}, {"page", "1"}, {"deadline", "1"}};
    return {
        {"getHomeInfo", [=](S s, F f) { MVHomeTool::getHomeInfoWithParam(p, s, f); }},
        {"getHomeLoanOverview", [=](S s, F f) { MVHomeTool::getHomeLoanOverviewWithParam(p, s, f); }},
        {"getHomeRecentLoans", [=](S s, F f) { MVHomeTool::getHomeRecentLoansWithParam(p, s, f); }},
        {"getAddBail", [=](S s, F f) { MVHomeTool::getAddBailWithParam(p, s, f); }},
        {"getHomeWarnInfo", [=](S s, F f) { MVHomeTool::getWarnInfoWithParam(p, s, f); }},
        {"getMessages", [](S s, F f) { MVMessageTool::getMessagesWithParam({{"source", "100"}}, s, f); }},
        {"putMarkReadMessages", [](S s, F f) { MVMessageTool::putMarkReadMessagesWithParam({{"ID", "1"}}, s, f); }},
        {"getUnReadMessages", [](S s, F f) { MVMessageTool::getUnReadMessagesSuccess(s, f); }},
        {"getLoans", [=](S s, F f) { MVLoansTool::getLoansWithParam(p, s, f); }},
        {"getLoansDteail", [](S s, F f) { MVLoansTool::getLoansDteailWithID("7", s, f); }},
        {"getNewRechargeLoan", [=](S s, F f) { MVLoansTool::getNewRechargeLoanWithParam(p, s, f); }},
        {"getNewSmartLoan", [=](S s, F f) { MVLoansTool::getNewSmartLoanWithParam(p, s, f); }},
        {"postCreateRechargeLoan", [=](S s, F f) { MVLoansTool::postCreateRechargeLoanWithParam(p, s, f); }},
        {"postCreateSmartLoan", [=](S s, F f) { MVLoansTool::postCreateSmartLoanWithParam(p, s, f); }},
        {"getLoanHistory", [=](S s, F f) { MVLoansTool::getLoanHistoryWithParam(p, s, f); }},
        {"getNewRenewal", [=](S s, F f) { MVLoansTool::getNewRenewalWithParam(p, s, f); }},
        {"postCreateRenewal", [=](S s, F f) { MVLoansTool::postCreateRenewalWithParam(p, "7", s, f); }},
        {"putRepayment", [=](S s, F f) { MVLoansTool::putRepaymentWithParam(p, s, f); }},
        {"getRepaymentInfo", [=](S s, F f) { MVLoansTool::getRepaymentInfoWithParam(p, s, f); }},
        {"getSpeedInterest", [=](S s, F f) { MVLoansTool::getSpeedInterestWithParam(p, s, f); }},
        {"getLeverInterest", [=](S s, F f) { MVLoansTool::getLeverInterestWithParam(p, s, f); }},
        {"putCancelLoans", [=](S s, F f) { MVLoansTool::putCancelLoansWithParam(p, s, f); }},
    };
}

class RoadTimeoutTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        // Set after the base SetUp so the shorter value holds for every request this test sends.
        ZTHTTPClient::setTimeoutSeconds(kShortTimeout);
    }
    // Restores the default so that later tests, such as the one expecting fifteen seconds, see the
    // unshortened value.
    void TearDown() override { ZTHTTPClient::setTimeoutSeconds(ZTHTTPClient::kTimeoutSeconds); }

    // Every call of the table sent at once to a service that stalls it: each
    // ends in its failure handler once, as timed out, with the user told, no
    // indicator left up, and the request sent once. A reply the service sends
    // after the time-out reaches nobody.
    void checkStalled(const std::vector<Call>& calls, const StallKind& stall) {
        server.clearLog();
        server.clearRoutes();
        // With the routes cleared, the fallback answers every path with the stall reply, so the
        // tables need no per-endpoint routes; the reply is copied into the lambda.
        server.setFallback([reply = stall.reply](const standin::LoggedRequest&) { return reply; });
        MVWaitingIndicator::reset();
        Service::hideAlertView();
        // One RoadCalls per call, created before any handler is taken, so the vector never grows
        // while requests are outstanding.
        std::vector<RoadCalls> seen(calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) calls[i].send(seen[i].success(), seen[i].failure());
        settle(0);
        if (stall.answersLate) {
            // Waits past the late replies on a request of its own, off the road and its time-out.
            server.route("GET", "later", StubReply::json({{"success", true}}).after(2 * kShortTimeout));
            kit::HttpRequest later("GET", server.url("later"));
            later.timeout = 10 * kShortTimeout;
            // The handler is empty: only the request's completion matters, as a point past which
            // the late replies have gone.
            kit::HttpClient::main().send(later, [](const kit::HttpResponse&) {});
            settle(0);
        }

        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(calls[i].name);
            EXPECT_EQ(seen[i].successes, 0);
            EXPECT_EQ(seen[i].failures, 1);
            // A timed-out error code, for both stall kinds.
            EXPECT_EQ(seen[i].error.code, kit::HttpError::timedOut);
        }
        // One request per call, plus the extra waiting request when the stall answers late; no
        // call was retried.
        EXPECT_EQ(server.requestCount(), calls.size() + (stall.answersLate ? 1 : 0));
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), "加载失败");
    }
};

// A reply sent 1.5 time-outs late, and a body that never finishes. The time-out covers the whole
// request, so both end as timed out, but only the first ever completes on the service side.
std::vector<StallKind> stallKinds() {
    return {
        {"never answered", StubReply::json({{"success", true}, {"data", {{"late", 1}}}}).after(1.5 * kShortTimeout),
         true},
        {"a body that never ends", StubReply::endless(), false},
    };
}

// Each table runs once per stall kind; checkStalled clears the log and routes itself, so the kinds
// do not affect each other.
TEST_F(RoadTimeoutTest, UserRoadsEndInTheFailureOnce) {
    for (const auto& kind : stallKinds()) {
        SCOPED_TRACE(kind.name);
        checkStalled(userCalls(), kind);
    }
}

TEST_F(RoadTimeoutTest, TradeAndMoneyRoadsEndInTheFailureOnce) {
    for (const auto& kind : stallKinds()) {
        SCOPED_TRACE(kind.name);
        checkStalled(tradeCalls(), kind);
    }
}

TEST_F(RoadTimeoutTest, HomeMessageAndLoanRoadsEndInTheFailureOnce) {
    for (const auto& kind : stallKinds()) {
        SCOPED_TRACE(kind.name);
        checkStalled(homeAndLoanCalls(), kind);
    }
}

// The time-out is the road's own: fifteen seconds unless shortened.
TEST(RoadTimeoutSetting, FifteenSecondsUnlessSet) {
    EXPECT_EQ(ZTHTTPClient::timeoutSeconds(), 15.0);
    ZTHTTPClient::setTimeoutSeconds(0.5);
    EXPECT_EQ(ZTHTTPClient::timeoutSeconds(), 0.5);
    // Zero means the default rather than no time-out, and ending on it leaves fifteen seconds for
    // whatever runs next.
    ZTHTTPClient::setTimeoutSeconds(0);
    EXPECT_EQ(ZTHTTPClient::timeoutSeconds(), 15.0);
}

}  // namespace
