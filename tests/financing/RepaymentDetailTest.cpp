/*
 * Tests the repayment detail screen for loan L7. open() stubs the repayment figures and pushes the
 * screen, and row 0 and the confirmation alert's title both name the sum owed. Confirming sends a
 * PUT. On success a done alert leads back to the list with one reload. Refusal code 30009 offers a
 * recharge for this loan of the shortfall rounded up. Separately, a presented application-failed
 * screen is dismissed by its button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoanFixture.h"
#include "financing/MVApplyFailController.h"
#include "financing/MVRepaymentDetailController.h"
#include "kit/ui/NavigationController.h"

namespace {

using fintest::loanRecord;
using fintest::ok;
using standin::StubReply;

class RepaymentDetailTest : public fintest::LoanTest {
protected:
    std::shared_ptr<MVRepaymentDetailController> repayment;

    void open(const kit::Json& figures) {
        world->server.route("GET", "loans/L7/repayment", StubReply::json(figures));
        repayment = std::make_shared<MVRepaymentDetailController>();
        repayment->setLoansModel(MVLoansModel::fromDict(loanRecord("8", "0")));
        push(repayment);
        settle();
    }
    std::string detail(int row) const { return repayment->cell(row)->detailTextLabel()->text(); }
    void closeScreens() {
        if (repayment->presentedViewController()) repayment->dismissViewControllerAnimated(false);
        nav()->popToViewController(list, false);
        settle(0);
    }
};

TEST_F(RepaymentDetailTest, TheFiguresAndTheConfirmationNameTheSumOwed) {
    struct Case {
        kit::Json reply;
        const char* owed;
        const char* title;
    };
    // 0.005 shows as 0.00, not 0.01. A null data or refused reply leaves row 0 empty, yet the
    // confirmation still names 0.00.
    const Case cases[] = {
        {ok({{"waitRepaymentMoney", "12345.6"}, {"borrowMoney", "10000"}, {"actualRepaymentMoney", "0"},
             {"accumulatedPenaltyInterest", "2345.6"}}),
         "12,345.60元", "本次还款金额为 12,345.60"},
        {ok({{"waitRepaymentMoney", 0.005}}), "0.00元", "本次还款金额为 0.00"},
        {ok(nullptr), "", "本次还款金额为 0.00"},
        {{{"success", false}, {"message", "查询失败"}, {"data", {{"waitRepaymentMoney", "9"}}}}, "",
         "本次还款金额为 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        open(c.reply);
        world->driver().expect("还款明细");
        EXPECT_EQ(detail(0), c.owed);
        tapId("nextBtn");
        auto ask = infoAlert();
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->titleLabel()->text(), c.title);
        // Taps the alert's left button to leave without repaying before the next case.
        tapId("alert.left");
        closeScreens();
    }
    // Rows 1 to 3 show borrowMoney, actualRepaymentMoney and accumulatedPenaltyInterest, each
    // formatted as yuan with cents.
    open(ok({{"waitRepaymentMoney", "12345.6"}, {"borrowMoney", "10000"}, {"actualRepaymentMoney", "0"},
             {"accumulatedPenaltyInterest", "2345.6"}}));
    EXPECT_EQ(detail(1), "10,000.00元");
    EXPECT_EQ(detail(2), "0.00元");
    EXPECT_EQ(detail(3), "2,345.60元");
}

TEST_F(RepaymentDetailTest, RepaidTheLoanGoesBackToTheList) {
    world->server.route("PUT", "loans/L7/repayment", StubReply::json({{"success", true}, {"message", ""}}));
    open(ok({{"waitRepaymentMoney", "10050"}}));
    tapId("nextBtn");
    tapId("alert.right");
    auto done = ensureAlert();
    ASSERT_TRUE(done);
    // The done alert shows 10000元, not the 10050 owed.
    EXPECT_EQ(done->contentLabel()->text(), "10000元");
    tapId("alert.ensure");
    EXPECT_TRUE(backAtList());
    EXPECT_EQ(reloads, 1);
}

TEST_F(RepaymentDetailTest, AShortfallOffersARechargeForThisLoan) {
    world->server.route("PUT", "loans/L7/repayment",
                        StubReply::json({{"success", false},
                                         {"code", 30009},
                                         {"message", "可用余额不足"},
                                         {"data", {{"tip", "余额不足~需充值~再还款"}, {"needRechargeMoney", "50.2"}}}}));
    open(ok({{"waitRepaymentMoney", "10050"}}));
    tapId("nextBtn");
    tapId("alert.right");
    auto shortfall = infoAlert();
    ASSERT_TRUE(shortfall);
    EXPECT_EQ(shortfall->titleLabel()->text(), "余额不足");
    // The tip "余额不足~需充值~再还款" is split at "~": the first part becomes the title and the rest is
    // joined with a comma.
    EXPECT_EQ(shortfall->ensureLabel()->text(), "需充值,再还款");
    EXPECT_EQ(repayment->needRechargeMoney(), "50.2");
    // Declining the shortfall alert opens no recharge form.
    tapId("alert.left");
    EXPECT_FALSE(recharge());
    tapId("nextBtn");
    tapId("alert.right");
    // The first right tap confirms the repayment again, and the second accepts the shortfall
    // alert's recharge offer.
    tapId("alert.right");
    auto form = recharge();
    ASSERT_TRUE(form);
    // needRechargeMoney 50.2 is rounded up to the whole yuan 51.
    EXPECT_EQ(form->amount(), "51");
    EXPECT_EQ(form->loanId(), "L7");
}

// Nothing opens this screen; presented, its one button dismisses it.
TEST_F(RepaymentDetailTest, TheApplicationFailedScreenIsDismissedByItsButton) {
    auto failed = std::make_shared<MVApplyFailController>();
    // The screen is wrapped in its own navigation controller and presented over `list`, so
    // dismissing it leaves the list on top.
    list->presentViewController(std::make_shared<kit::NavigationController>(failed), false);
    settle(0);
    world->driver().expect("申请失败");
    tapId("finishBtn");
    EXPECT_EQ(top<fintest::ListScreen>(), list);
}

}  // namespace
