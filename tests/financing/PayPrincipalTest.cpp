/*
 * Tests the confirm-financing screen, MVPayPrincipalController. The screen quotes interest for the
 * chosen period from loans/1/interest and shows the period, interest, principal and total. It
 * enables paying only when the terms are ticked and a quote has arrived, then asks the
 * trade/recharge gate. Depending on next_step, the screen opens phone verification or card
 * binding, or it creates the loan by POST loans/recharge_loan and opens a MVRechargeController
 * tied to that loan. A RechargeEnd notification afterwards leads either to the fundraising result
 * or back to the list, with an alert when the recharge fell short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "app/InFlight.h"
#include "app/Palette.h"
#include "account/MVPhoneVerificationController.h"
#include "app/MVWebController.h"
#include "financing/FinancingRoad.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVPayPrincipalController.h"
#include "financing/MVUsePeriodController.h"
#include "kit/foundation/NotificationCenter.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVRechargeController.h"
#include "wallet/RechargeEnd.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;

// freeTotalFee is Json so that a case can send an empty string or null in its place.
kit::Json quote(const char* interest, const kit::Json& freeTotalFee = "0") {
    return {{"success", true}, {"data", {{"interest", interest}, {"freeTotalFee", freeTotalFee}}}};
}

// next_step is added only when it is not null, so a null case tests a reply with no such key at
// all.
kit::Json gateReply(const kit::Json& nextStep) {
    kit::Json r = {{"success", true}, {"data", {{"amount", "100.00"}, {"notice", ""}, {"bankName", "招商银行"}}}};
    if (!nextStep.is_null()) r["next_step"] = nextStep;
    return r;
}

class PayPrincipalTest : public fintest::FinancingTest {
protected:
    std::shared_ptr<MVPayPrincipalController> pay;

    void SetUp() override {
        FinancingTest::SetUp();
        world->server.route("GET", "loans/1/interest", StubReply::json(quote("33.33")));
        world->server.route("GET", "trade/recharge", StubReply::json(gateReply(6)));
    }
    // With the defaults, the first period offered is one month, so an untouched screen quotes
    // deadline=1 for 2000 at lever 3.
    void open(const std::string& months = "1,3,12", const std::string& amount = "2000", const std::string& lever = "3") {
        pay = std::make_shared<MVPayPrincipalController>();
        pay->setMonths(months);
        pay->setAmount(amount);
        pay->setLever(lever);
        push(pay);
        settle();
    }
    // Rows 0 to 3 hold the period, interest, principal and total, in that order.
    std::string detail(int row) const { return pay->cell(row)->detailTextLabel()->text(); }
    std::vector<LoggedRequest> quotes() const { return world->server.requestsTo("GET", "loans/1/interest"); }
    void choose(const std::string& period) {
        world->driver().tap("#capital_period");
        settle();
        world->driver().tap(period);
        settle();
    }
    void payNow() {
        world->driver().tap("#nextBtn");
        settle();
    }
    // The info is posted as the notification's user info, the way a recharge reports how it ended.
    void rechargeEnds(const kit::Json& info) {
        kit::NotificationCenter::defaultCenter().post(RechargeEnd::kNotification, nullptr, info);
        settle();
    }
};

TEST_F(PayPrincipalTest, OpensOnTheFirstOfferedPeriodWithItsQuote) {
    open("3,6");
    world->driver().expect("确认配资费用");
    EXPECT_EQ(pay->period(), "3个月(90天)");
    EXPECT_EQ(detail(0), "3个月(90天)");
    ASSERT_EQ(quotes().size(), 1u);
    EXPECT_EQ(quotes()[0].queryValue("deadline"), "3");
    EXPECT_EQ(quotes()[0].queryValue("principal"), "2000");
    EXPECT_EQ(quotes()[0].queryValue("lever"), "3");
    // The quoted interest is shown with two spaces before the unit, and the total adds it to the
    // principal: 2000 + 33.33 = 2,033.33.
    EXPECT_EQ(detail(1), "33.33  元");
    EXPECT_EQ(detail(2), "2,000.00元");
    EXPECT_EQ(detail(3), "2,033.33元");
    EXPECT_TRUE(pay->nextBtn()->isEnabled());
}

TEST_F(PayPrincipalTest, TheTotalIsExactAndTheWaiverShowsWhenThereIsOne) {
    struct Case {
        const char* interest;
        kit::Json freeTotalFee;
        const char* total;
        const char* waiver;  // "": hidden
    };
    // An interest of 0.005 leaves the total at 2,000.00. The waiver stays hidden for "0", "", null
    // and "0.00", and 12.5 shows as 12.50.
    const Case cases[] = {
        {"48.18", "0", "2,048.18元", ""},  // not 2,048.17
        {"33.33", "", "2,033.33元", ""},
        {"33.33", nullptr, "2,033.33元", ""},
        {"33.33", "12.5", "2,033.33元", "已为您减免利息12.50元"},
        {"0.005", "0.00", "2,000.00元", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interest);
        world->server.route("GET", "loans/1/interest", StubReply::json(quote(c.interest, c.freeTotalFee)));
        open();
        EXPECT_EQ(detail(3), c.total);
        EXPECT_EQ(pay->freeFeeLabel()->isHidden(), std::string(c.waiver).empty());
        if (*c.waiver) {
            EXPECT_EQ(pay->freeFeeLabel()->text(), c.waiver);
        }
        // The screen is popped so that the next case opens a fresh one with its own quote.
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

TEST_F(PayPrincipalTest, AChosenPeriodIsQuotedAndALateQuoteOfTheOldOneIsDropped) {
    // The first period's quote is slow; the twelve months' comes first.
    std::promise<void> monthQuoted;
    // The one-month quote is held until the promise is set, and every other period is answered at
    // once.
    world->server.route("GET", "loans/1/interest", [held = monthQuoted.get_future().share()](const LoggedRequest& r) {
        return r.queryValue("deadline") == "1" ? StubReply::json(quote("10.00")).heldUntil(held)
                                               : StubReply::json(quote("120.00"));
    });
    pay = std::make_shared<MVPayPrincipalController>();
    pay->setMonths("1,3,12");
    pay->setAmount("2000");
    pay->setLever("3");
    // Nothing is settled after the push, so the one-month quote is still unanswered when 12 months
    // is chosen.
    nav()->pushViewController(pay, false);  // the slow quote still on its way
    world->driver().tap("#capital_period");
    world->driver().tap("12个月(360天)");
    ASSERT_TRUE(answerUntil([&] { return detail(1) == "120.00  元"; }));
    // The held quote is released only after the 12-month one is shown. The expectations below show
    // that the late 10.00 changes neither the interest nor the total, which stays at 2000 + 120.00
    // = 2,120.00.
    monthQuoted.set_value();
    settle();
    EXPECT_EQ(top<MVPayPrincipalController>(), pay);
    EXPECT_EQ(pay->period(), "12个月(360天)");
    EXPECT_EQ(pay->selectedIndex(), 2);
    EXPECT_EQ(detail(0), "12个月(360天)");
    // Sorted: quotes in flight together reach the service in no fixed order.
    std::vector<std::string> deadlines;
    for (const auto& q : quotes()) deadlines.push_back(q.queryValue("deadline"));
    std::sort(deadlines.begin(), deadlines.end());
    EXPECT_EQ(deadlines, (std::vector<std::string>{"1", "12"}));
    EXPECT_EQ(detail(1), "120.00  元");
    EXPECT_EQ(detail(3), "2,120.00元");
}

TEST_F(PayPrincipalTest, PayingWaitsForTheAgreementAndTheQuote) {
    open();
    // The terms start ticked, so this tap unticks them and the button greys out.
    world->driver().tap("#agreement");
    settle(0);
    EXPECT_FALSE(pay->isAgreed());
    EXPECT_FALSE(pay->nextBtn()->isEnabled());
    EXPECT_EQ(pay->nextBtn()->backgroundColor(), Palette::accentDisabled());
    // Another period keeps the tick as it was.
    choose("3个月(90天)");
    EXPECT_FALSE(pay->isAgreed());
    EXPECT_FALSE(pay->ensureBtn()->isSelected());
    EXPECT_FALSE(pay->nextBtn()->isEnabled());
    world->driver().tap("#agreement");
    settle(0);
    EXPECT_TRUE(pay->nextBtn()->isEnabled());
    EXPECT_EQ(pay->nextBtn()->backgroundColor(), Palette::accent());

    // A refused quote leaves the period unpriced: nothing is paid.
    world->server.route("GET", "loans/1/interest", StubReply::json({{"success", false}, {"message", "报价失败"}}));
    choose("12个月(360天)");
    EXPECT_EQ(detail(1), "");
    EXPECT_EQ(detail(3), "2,000.00元");
    EXPECT_FALSE(pay->nextBtn()->isEnabled());
    pay->gotoRecharge();
    settle();
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 0u);
}

TEST_F(PayPrincipalTest, TheAgreementPageNamesThisLoan) {
    open();
    world->driver().tap("#protocol");
    settle();
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "委托操盘协议");
    // The agreement link carries the loan's principal, lever and the deadline of the period
    // chosen, one month here.
    EXPECT_NE(web->url().find("loans/1/protocol_type?principal=2000&lever=3&deadline=1"), std::string::npos);
}

// The gate's reply names a missing step, or the loan is made and its recharge opens.
TEST_F(PayPrincipalTest, TheGateOpensTheMissingStepOrMakesTheLoanAndItsRecharge) {
    struct Case {
        kit::Json nextStep;
        const char* screen;
    };
    // next_step 1 opens phone verification and 5 opens card binding. 6, 0, a missing key and 9 all
    // go on to the recharge.
    const Case cases[] = {
        {1, "MVPhoneVerificationController"},
        {5, "MVBindingCardController"},
        {6, "MVRechargeController"},
        {0, "MVRechargeController"},
        {nullptr, "MVRechargeController"},
        {9, "MVRechargeController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextStep.dump());
        world->server.route("GET", "trade/recharge", StubReply::json(gateReply(c.nextStep)));
        const auto made = requestsTo("POST", "loans/recharge_loan");
        open();
        payNow();
        world->driver().expectScreen(c.screen);
        const bool recharge = std::string(c.screen) == "MVRechargeController";
        // A loan is created only on the way to the recharge, one per case; the other steps make
        // none.
        EXPECT_EQ(requestsTo("POST", "loans/recharge_loan"), made + (recharge ? 1 : 0));
        pay->dismissViewControllerAnimated(false);
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

// 2000 at 1:3 with 33.33 interest: 2033.33 owed, 2034 recharged, 6000 lent.
TEST_F(PayPrincipalTest, TheRechargeIsTiedToTheNewLoanForTheSumOwedInWholeYuan) {
    struct Case {
        kit::Json nextStep;
        const char* interest;
        const char* amount;
        const char* loanMoney;
    };
    // The recharge asks for the total rounded up to whole yuan: 2000 + 33.33 = 2033.33 becomes
    // 2034, while 2034.00 and 2000 stay as they are. The loan money is 2000 × 3 = 6000.
    const Case cases[] = {
        {6, "33.33", "2034", "6000.000000"},   // the record made here
        {0, "33.33", "2034", "6000.00"},       // the record the service sent
        {6, "34.00", "2034", "6000.000000"},
        {6, "0", "2000", "6000.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interest);
        world->server.route("GET", "loans/1/interest", StubReply::json(quote(c.interest)));
        world->server.route("GET", "trade/recharge", StubReply::json(gateReply(c.nextStep)));
        kit::Json reloads = kit::Json::array();
        // The observer counts list-reload notifications, and exactly one is expected for each loan
        // made.
        kit::Observation watch(this, FinancingRoad::kReloadList, nullptr,
                               [&](const kit::Notification&) { reloads.push_back(1); });
        open();
        payNow();
        // The last POST must carry the screen's own principal, lever and deadline.
        const auto sent = world->server.requestsTo("POST", "loans/recharge_loan").back();
        EXPECT_EQ(sent.param("principal"), "2000");
        EXPECT_EQ(sent.param("lever"), "3");
        EXPECT_EQ(sent.param("deadline"), "1");
        auto recharge = top<MVRechargeController>();
        ASSERT_TRUE(recharge);
        ASSERT_TRUE(pay->loanResultModel());
        EXPECT_FALSE(pay->loanResultModel()->id.empty());
        EXPECT_EQ(recharge->loanId(), pay->loanResultModel()->id);
        EXPECT_EQ(recharge->amount(), c.amount);
        EXPECT_TRUE(recharge->hasEnsuranceCash());
        EXPECT_TRUE(recharge->fromSpeedCapital());
        EXPECT_EQ(recharge->rechargeModel()->bankName, "招商银行");
        EXPECT_EQ(pay->loanResultModel()->loanMoney, c.loanMoney);
        EXPECT_EQ(reloads.size(), 1u);
        pay->dismissViewControllerAnimated(false);
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

TEST_F(PayPrincipalTest, RefusedRepliesOpenNothingAndTheScreenStaysUsable) {
    struct Case {
        const char* what;
        const char* method;
        const char* path;
        StubReply reply;
        const char* notice;
    };
    const Case cases[] = {
        {"gate refused", "GET", "trade/recharge", StubReply::json({{"success", false}, {"message", "请先登录"}}),
         "请先登录"},
        {"gate lost", "GET", "trade/recharge", StubReply::dropped(), "加载失败"},
        {"loan refused", "POST", "loans/recharge_loan",
         StubReply::json({{"success", false}, {"message", "配资参数不正确"}}), "配资参数不正确"},
        // The loan may have been made: my financing is read, and shows no new loan.
        {"loan lost", "POST", "loans/recharge_loan", StubReply::text("oops", "text/plain", 500),
         InFlight::kNotFoundNotice},
    };
    // The screen is opened once, and every refusal must leave it able to pay again for the next
    // case.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.route(c.method, c.path, c.reply);
        payNow();
        // Not found is no verdict while the service may still be at it.
        if (c.notice == std::string(InFlight::kNotFoundNotice)) settle(InFlight::kConfirmAfter);
        EXPECT_EQ(noticeText(), c.notice);
        // After each refusal, pay stays on top with no loan model and an enabled button.
        EXPECT_EQ(world->driver().topViewController(), pay);
        EXPECT_FALSE(pay->loanResultModel());
        EXPECT_TRUE(pay->nextBtn()->isEnabled());
        settle(3);
        // Put the road back for the next case.
        world->server.route("GET", "trade/recharge", StubReply::json(gateReply(6)));
    }
}

// Only a recharge that brought the money leads to the fundraising result; one
// that ended short says what arrived and that the loan still waits.
TEST_F(PayPrincipalTest, TheRechargeEndingDecidesWhereTheRoadGoes) {
    struct Case {
        const char* what;
        kit::Json info;
        bool fundraising;
        const char* told;  // the alert's title; "" none
    };
    // Only rechargeSucceeded true leads to the fundraising result. Money arriving short gives an
    // alert with the sum formatted, rechargeFailed gives "充值失败", and every other ending returns to
    // the list in silence.
    const Case cases[] = {
        {"succeeded", {{"rechargeSucceeded", true}}, true, ""},
        {"given up", {{"fromSpeedCapital", true}}, false, ""},
        {"pending", nullptr, false, ""},
        {"not succeeded", {{"rechargeSucceeded", false}}, false, ""},
        {"in part", {{"rechargeSucceeded", false}, {"arrivedMoney", "2670.00"}}, false, "充值部分成功 2,670.00元"},
        {"refused", {{"rechargeSucceeded", false}, {"rechargeFailed", true}}, false, "充值失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        payNow();
        ASSERT_TRUE(top<MVRechargeController>());
        // The recharge is dismissed before its end is posted, as it is when it closes itself.
        pay->dismissViewControllerAnimated(false);
        settle(0);
        rechargeEnds(c.info);
        if (c.fundraising) {
            auto result = top<MVFundraisingController>();
            ASSERT_TRUE(result);
            EXPECT_EQ(result->loanResultModel().id, pay->loanResultModel()->id);
            // The result screen gets the loan that this screen made, with its 6000.000000 lent.
            EXPECT_EQ(result->loanResultModel().loanMoney, "6000.000000");
        } else {
            EXPECT_EQ(nav()->topViewController(), list);
        }
        const auto alerts = world->driver().findClass("MVEnsureAlertView");
        ASSERT_EQ(alerts.size(), *c.told ? 1u : 0u);
        if (*c.told) {
            world->driver().expect(c.told);
            world->driver().expect("配资仍待充值，可在配资详情中继续充值");
            world->driver().tap("确定");
            settle();
        }
        nav()->popToViewController(list, false);
        settle(0);
    }
}

TEST_F(PayPrincipalTest, AScreenThatOpenedNoRechargeIgnoresItsEnd) {
    open();
    // No recharge was opened from this screen, so a successful end leaves it on top.
    rechargeEnds({{"rechargeSucceeded", true}});
    EXPECT_EQ(nav()->topViewController(), pay);
}

}  // namespace
