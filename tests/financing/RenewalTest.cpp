/*
 * Tests the renewal confirmation for loan L7. open() stubs the terms reply, builds a loan record
 * with the given rate and borrowed sum, and pushes the screen. The rows show the period, the rate
 * cut to one decimal, one month's interest and the available balance. 确认续借 posts a renewal only
 * when terms arrived, the balance covers the interest and the agreement is ticked. Success opens
 * the fundraising result, shortfall code 30004 offers a recharge, and repeated presses while a
 * request is pending still send exactly one.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "LoanFixture.h"
#include "app/MVWebController.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVRenewalEnsureController.h"

namespace {

using fintest::loanRecord;
using fintest::ok;
using standin::StubReply;

// Builds a successful terms reply with a fixed interest, a variable availableMoney and months that
// default to "3,6".
kit::Json terms(const kit::Json& available, const kit::Json& months = "3,6") {
    return ok({{"availableMoney", available}, {"interest", "465.00"}, {"months", months}});
}

class RenewalTest : public fintest::LoanTest {
protected:
    std::shared_ptr<MVRenewalEnsureController> renewal;

    void open(const kit::Json& termsReply, const char* rate = "0.0155", const char* borrowed = "10000") {
        world->server.route("GET", "loans/L7/renew_loan", StubReply::json(termsReply));
        kit::Json record = loanRecord("3", "20");
        record["combinedRate"] = rate;
        record["borrowMoney"] = borrowed;
        renewal = std::make_shared<MVRenewalEnsureController>();
        renewal->setLoansModel(MVLoansModel::fromDict(record));
        push(renewal);
        settle();
    }
    std::string detail(int row) const { return renewal->cell(row)->detailTextLabel()->text(); }
    // Routes the POST reply before tapping, so the reply applies to that press and to any later
    // one in the same test.
    void apply(const kit::Json& reply) {
        world->server.route("POST", "loans/L7/renew_loan", StubReply::json(reply));
        tapId("nextBtn");
    }
    // Dismisses whatever the screen presented (an alert or a recharge form), then pops to the list
    // so the next case starts clean.
    void closeScreens() {
        if (renewal->presentedViewController()) renewal->dismissViewControllerAnimated(false);
        nav()->popToViewController(list, false);
        settle(0);
    }
};

TEST_F(RenewalTest, TheRowsShowTheLoanTheFirstPeriodTheCutRateAndOneMonthsInterest) {
    struct Case {
        const char* rate;
        const char* borrowed;
        kit::Json months;
        const char* period;
        const char* rateText;
        const char* interest;
    };
    // Interest is borrowed × rate, for example 10000 × 0.0155 = 155.00. The rate text is cut, not
    // rounded: 0.0199 shows as 1.9%. The period row is the first offered month count. An empty
    // rate gives an empty rate row and 0.00元, and null months give an empty period.
    const Case cases[] = {
        {"0.0155", "10000", "3,6", "3个月(90天)", "1.5%", "155.00元"},
        {"0.0199", "30000", "1", "1个月(30天)", "1.9%", "597.00元"},
        {"0.015", "12345.67", "2,3", "2个月(60天)", "1.5%", "185.19元"},  // 185.18505 rounds up
        {"", "10000", nullptr, "", "", "0.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        open(terms("5000", c.months), c.rate, c.borrowed);
        world->driver().expect("确认续借方案");
        EXPECT_EQ(detail(2), c.period);
        EXPECT_EQ(detail(3), c.rateText);
        EXPECT_EQ(detail(4), c.interest);
        // Row 1 and row 5 (availableMoney 5000) stay the same in every case.
        EXPECT_EQ(detail(1), "2,000.00元");
        EXPECT_EQ(detail(5), "5,000.00元");
        closeScreens();
    }
}

TEST_F(RenewalTest, WithoutTermsNothingIsShownAndNothingSent) {
    // A refused terms reply leaves no period, and pressing still shows the balance notice without
    // sending anything.
    open({{"success", false}, {"message", "这笔配资不能续借"}});
    EXPECT_FALSE(renewal->period());
    EXPECT_EQ(detail(2), "");
    EXPECT_EQ(detail(5), "");
    tapId("nextBtn");
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 0u);
    EXPECT_EQ(noticeText(), "可用余额不足");
}

// The balance must cover one month's interest, unrounded.
TEST_F(RenewalTest, TheBalanceMustCoverTheInterestBeforeAnythingIsSent) {
    struct Case {
        kit::Json available;
        bool sent;
    };
    // With the default 10000 at 0.0155 the interest is 155. So 154.99 is refused, while 155 and
    // 155.00 pass. Text that is not a number and null are refused, and the JSON number 9999
    // passes.
    const Case cases[] = {{"100", false}, {"154.99", false}, {"155", true}, {"155.00", true}, {"abc", false},
                          {nullptr, false}, {9999, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available.dump());
        // Requests accumulate across cases, so each case compares against the count taken before
        // it.
        const auto before = requestsTo("POST", "loans/L7/renew_loan");
        open(terms(c.available));
        apply({{"success", false}, {"message", "稍后再试"}});
        EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), before + (c.sent ? 1 : 0));
        if (!c.sent) {
            EXPECT_EQ(noticeText(), "可用余额不足");
        }
        closeScreens();
    }
    // The last case that sent a request used months "3,6", so its deadline is the first period, 3.
    EXPECT_EQ(world->server.requestsTo("POST", "loans/L7/renew_loan").back().param("deadline"), "3");
}

TEST_F(RenewalTest, TheAgreementGatesTheApplication) {
    open(terms("5000"));
    // The agreement starts ticked, so this first tap unticks it.
    tapId("agreement");
    EXPECT_FALSE(renewal->isAgreed());
    EXPECT_FALSE(renewal->nextBtn()->isEnabled());
    EXPECT_EQ(renewal->nextBtn()->backgroundColor(), Palette::accentDisabled());
    // Calling the handler directly checks that the method itself refuses, not only the disabled
    // button.
    renewal->nextBtnClick();
    settle();
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 0u);
    tapId("agreement");
    EXPECT_TRUE(renewal->nextBtn()->isEnabled());
    tapId("protocol");
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_NE(web->url().find("loans/3/protocol_type?id=L7"), std::string::npos);
}

TEST_F(RenewalTest, AnAppliedRenewalOpensItsFundraisingWithTheTips) {
    open(terms("5000"));
    apply(ok({{"tips", {"第一条", "第二条"}}}));
    auto result = top<MVFundraisingController>();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->loanResultModel().fromRenewLoan);
    EXPECT_EQ(result->loanResultModel().id, "L7");
    EXPECT_EQ(result->loanResultModel().loanMoney, "10000");
    EXPECT_EQ(result->loanResultModel().tips, (std::vector<std::string>{"第一条", "第二条"}));
}

TEST_F(RenewalTest, AShortBalanceOffersARechargeOfTheDifferenceRoundedUp) {
    struct Case {
        kit::Json code;
        kit::Json diff;
        const char* text;  // "": no alert
        const char* amount;
    };
    // Code 30004, as a number or a string, brings the alert. The recharge amount is diffMoney
    // rounded up to whole yuan: 1234.5 becomes 1235. A null diffMoney shows 0.00元 and presets an
    // empty amount. Code 30009 or a missing code shows no alert.
    const Case cases[] = {
        {30004, "1234.5", "需充值 1,234.50元", "1235"},
        {"30004", 88, "需充值 88.00元", "88"},
        {30004, nullptr, "需充值 0.00元", ""},
        {30009, "1234.5", "", ""},
        {nullptr, "1234.5", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.dump() + " " + c.diff.dump());
        open(terms("5000"));
        apply({{"success", false}, {"code", c.code}, {"message", "可用余额不足"}, {"data", {{"diffMoney", c.diff}}}});
        auto alert = infoAlert();
        // An alert is expected exactly when the case has non-empty alert text.
        EXPECT_EQ(alert != nullptr, *c.text != 0);
        if (alert) {
            EXPECT_EQ(alert->titleLabel()->text(), "可用余额不足");
            EXPECT_EQ(alert->ensureLabel()->text(), c.text);
            tapId("alert.right");
            auto form = recharge();
            ASSERT_TRUE(form);
            EXPECT_EQ(form->amount(), c.amount);
            EXPECT_EQ(form->loanId(), "L7");
            EXPECT_TRUE(form->hasEnsuranceCash());
        }
        EXPECT_FALSE(top<MVFundraisingController>());
        closeScreens();
    }
}

// However often "确认续借" is pressed while the renewal is on its way, and
// whatever the indicator does meanwhile, one renewal reaches the service.
TEST_F(RenewalTest, ARenewalOnItsWayIsSentOnce) {
    open(terms("5000"));
    std::promise<void> answer;
    world->server.route("POST", "loans/L7/renew_loan",
                        StubReply::json(ok({{"tips", {"第一条"}}})).heldUntil(answer.get_future().share()));
    world->driver().tap("#nextBtn");
    // Waits until the first request has reached the stub before trying to send more.
    ASSERT_TRUE(answerUntil([&] { return requestsTo("POST", "loans/L7/renew_loan") == 1; }));
    // Another reply takes the indicator down; the button is not freed by it.
    Service::hideWaitingProgressView();
    // Three taps and three direct calls while the request is pending must add no request.
    for (int i = 0; i < 3; ++i) {
        world->driver().tap("#nextBtn");
        renewal->nextBtnClick();
    }
    answer.set_value();
    settle();
    EXPECT_EQ(requestsTo("POST", "loans/L7/renew_loan"), 1u);
    world->driver().expectScreen("MVFundraisingController");
}

}  // namespace
