/*
 * Checks MVLoansTool's request functions against a stub server. One test lists every call in a
 * table, giving for each its method, path, expected query, form body, judgement and cache key, and
 * hands the rows to checkTable and then checkHostile. The other tests each trace one behaviour:
 * values put into a query are percent-encoded; a refusal with code 30012, as a number or a string,
 * becomes the margin notice while other codes keep the service's message; and offline, the detail
 * call answers at once from the stored reply without sending a request.
 */
#include <gtest/gtest.h>

#include "financing/MVLoansTool.h"
#include "support/EndpointTable.h"
#include "support/RoadCalls.h"

namespace {

using J = Judgement;
using S = ZTHTTPClient::Success;
using F = ZTHTTPClient::Failure;

// The fixture adds nothing to EndpointTableTest; each test routes its own replies on that
// fixture's server.
class LoansToolTest : public EndpointTableTest {};

TEST_F(LoansToolTest, EveryEndpointAsATable) {
    // The getLoans row still expects only the fixed status list as its query, so a parameter such
    // as "ignored" passed in must not reach the request.
    const kit::Json any = {{"ignored", "x"}};
    // Both id and loanid are "7", and the rows built from this record expect paths such as
    // loans/7/repayment, so the id fills the path.
    const kit::Json loan = {{"id", "7"}, {"loanid", "7"}};
    const std::vector<EndpointRow> rows = {
        {"getLoans", [&](S s, F f) { MVLoansTool::getLoansWithParam(any, s, f); }, "GET", "loans",
         "status=0,1,3,5,6,7,8", "", J::Cached, "LoansPage"},
        {"getLoansDteail", [](S s, F f) { MVLoansTool::getLoansDteailWithID("7 8", s, f); }, "GET", "loans/7 8", "",
         "", J::Cached, "LoansDteail"},
        {"getNewRechargeLoan", [&](S s, F f) { MVLoansTool::getNewRechargeLoanWithParam(any, s, f); }, "GET",
         "loans/recharge_loan", "", "", J::Cached, "NewRechargeLoan"},
        {"getNewSmartLoan", [&](S s, F f) { MVLoansTool::getNewSmartLoanWithParam(any, s, f); }, "GET",
         "loans/smart_loan", "", "", J::Cached, MVLoansTool::kSmartLoanCacheKey},
        {"postCreateRechargeLoan",
         [](S s, F f) {
             // The expected form body is in key order, deadline=1&lever=3&principal=2000, not in
             // the order the initializer lists the keys.
             MVLoansTool::postCreateRechargeLoanWithParam({{"principal", "2000"}, {"lever", "3"}, {"deadline", "1"}},
                                                          s, f);
         },
         "POST", "loans/recharge_loan", "", "deadline=1&lever=3&principal=2000", J::Gated},
        {"postCreateSmartLoan",
         [](S s, F f) { MVLoansTool::postCreateSmartLoanWithParam({{"borrowMoney", "5000"}, {"deadline", "2"}}, s, f); },
         "POST", "loans/smart_loan", "", "borrowMoney=5000&deadline=2", J::Ungated},
        {"getLoanHistory", [](S s, F f) { MVLoansTool::getLoanHistoryWithParam({{"page", "1"}}, s, f); }, "GET",
         "loans/olds", "status=4,9&page=1", "", J::Cached, "LoanHistory"},
        {"getNewRenewal", [&](S s, F f) { MVLoansTool::getNewRenewalWithParam(loan, s, f); }, "GET",
         "loans/7/renew_loan", "", "", J::Ungated},
        {"postCreateRenewal",
         [](S s, F f) { MVLoansTool::postCreateRenewalWithParam({{"deadline", "3"}}, "7", s, f); }, "POST",
         "loans/7/renew_loan", "", "deadline=3", J::Ungated},
        {"putRepayment", [&](S s, F f) { MVLoansTool::putRepaymentWithParam(loan, s, f); }, "PUT",
         "loans/7/repayment", "", "", J::Ungated},
        {"getRepaymentInfo", [&](S s, F f) { MVLoansTool::getRepaymentInfoWithParam(loan, s, f); }, "GET",
         "loans/7/repayment", "", "", J::Gated},
        {"getSpeedInterest",
         [](S s, F f) {
             // The expected interest query keeps a fixed field order with a type field in front:
             // type=1 on loans/1 here, and type=2 on loans/2 for the lever quote below.
             MVLoansTool::getSpeedInterestWithParam({{"lever", "2"}, {"principal", "2000"}, {"deadline", "1"}}, s, f);
         },
         "GET", "loans/1/interest", "type=1&lever=2&principal=2000&deadline=1", "", J::Ungated},
        {"getLeverInterest",
         [](S s, F f) { MVLoansTool::getLeverInterestWithParam({{"borrowMoney", "5000"}, {"deadline", "2"}}, s, f); },
         "GET", "loans/2/interest", "type=2&borrowMoney=5000&deadline=2", "", J::Ungated},
        {"putCancelLoans", [&](S s, F f) { MVLoansTool::putCancelLoansWithParam(loan, s, f); }, "PUT", "loans/7", "",
         "", J::HandlerThenHide},
    };
    checkTable(rows);
    checkHostile(rows);
}

// The lever value "2&x=1" would add a parameter x if it went in unencoded, and the principal holds
// a space, so the raw query shows whether each value was escaped.
TEST_F(LoansToolTest, ValuesFilledIntoAPathAreEncoded) {
    server.route("GET", "loans/1/interest", standin::StubReply::json({{"success", true}}));
    RoadCalls calls;
    // The deadline is passed as the number 1 and must appear in the query as plain "1".
    MVLoansTool::getSpeedInterestWithParam({{"lever", "2&x=1"}, {"principal", "20 00"}, {"deadline", 1}},
                                           calls.success(), calls.failure());
    // settle(0) lets the request go out before the server's last request is read.
    settle(0);
    ASSERT_TRUE(server.lastRequest());
    EXPECT_EQ(server.lastRequest()->rawQuery, "type=1&lever=2%26x%3D1&principal=20%2000&deadline=1");
}

TEST_F(LoansToolTest, RefusedTermsExplainAMarginShortfallOnly) {
    struct Case {
        kit::Json code;
        const char* notice;
    };
    // Code 30012 gives the margin notice whether it comes as a number or a string. Code 30011 and
    // a null code fall back to the reply's own message, "额度不足".
    const std::vector<Case> cases = {{30012, "您的账户需要补充保证金才能配资"},
                                     {"30012", "您的账户需要补充保证金才能配资"},
                                     {30011, "额度不足"},
                                     {nullptr, "额度不足"}};
    using Call = void (*)(const kit::Json&, S, F);
    for (auto [path, call] : {std::pair<const char*, Call>{"loans/recharge_loan", MVLoansTool::getNewRechargeLoanWithParam},
                              std::pair<const char*, Call>{"loans/smart_loan", MVLoansTool::getNewSmartLoanWithParam}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path) + " " + c.code.dump());
            // Each case starts with no alert showing, so noticeText reads only what this case
            // produced.
            Service::hideAlertView();
            server.route("GET", path,
                         standin::StubReply::json({{"success", false}, {"message", "额度不足"}, {"code", c.code}}));
            RoadCalls calls;
            // The call gets null params; a refused reply must reach no success handler.
            call(nullptr, calls.success(), calls.failure());
            settle(0);
            EXPECT_EQ(calls.successes, 0);
            EXPECT_EQ(noticeText(), c.notice);
        }
    }
}

TEST_F(LoansToolTest, OfflineDetailHandsTheLastLoanStored) {
    // The first, online call for B stores its reply before the network goes off.
    server.route("GET", "loans/B", standin::StubReply::json({{"success", true}, {"data", {{"id", "B"}}}}));
    RoadCalls calls;
    MVLoansTool::getLoansDteailWithID("B", calls.success(), calls.failure());
    settle(0);
    defaults().set("networkStatus", false);
    // The log is cleared so that requestCount below counts only what the offline call sends.
    server.clearLog();
    MVLoansTool::getLoansDteailWithID("A", calls.success(), calls.failure());
    EXPECT_EQ(calls.successes, 2);  // before the call returned
    EXPECT_FALSE(calls.lastHadOperation);
    // The reply carries B's record although A was asked for, so what is handed back is the last
    // detail stored, not one kept per id.
    EXPECT_EQ(calls.reply["data"]["id"], "B");
    settle(0);
    EXPECT_EQ(server.requestCount(), 0u);
    // The network notice shows only once the run loop turns, after the success has already been
    // handed over.
    EXPECT_EQ(noticeText(), "网络异常");
}

}  // namespace
