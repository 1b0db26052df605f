// A loan on a deposit paid for on the demo service, from "去充值" to the loan
// lent: a recharge that arrives in part is told, counts toward the loan, and the
// loan's next recharge asks only for the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FinancingFixture.h"
#include "app/MVTradePwdAlertView.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVPayPrincipalController.h"
#include "kit/ui/TextInput.h"
#include "standin/DemoUsers.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/MVRechargeController.h"
#include "wallet/MVRechargingController.h"

namespace {

constexpr const char* kCode = "246810";
constexpr const char* kTradePassword = "135790";

class LoanRechargeRoadTest : public fintest::FinancingTest {
protected:
    void SetUp() override {
        FinancingTest::SetUp();
        // The account is complete: the recharge gate goes straight to the form.
        world->addCompleteDemoUser(fintest::kCell, fintest::kToken, kTradePassword, kCode);
    }

    standin::DemoService::Loan onlyLoan() const {
        const auto loans = world->demo->account(fintest::kToken).loans;
        EXPECT_EQ(loans.size(), 1u);
        return loans.empty() ? standin::DemoService::Loan{} : loans.front();
    }
    // The recharge form open for the loan: pays its preset amount and waits
    // for the order to settle (the third status query).
    void payTheRecharge() {
        world->driver().tap("快捷充值");
        settle();
        auto confirm = top<MVConformPaymentController>();
        ASSERT_TRUE(confirm);
        world->driver().tapId("accessCodeField");
        world->driver().type(kCode);
        world->driver().tapId("confirmBtn");
        settle();
        if (auto prompt = confirm->tradePwdAlertView()) {
            settle(MVTradePwdAlertView::kShowSeconds);
            ASSERT_TRUE(kit::textinput::type(kTradePassword));
            settle(MVTradePwdAlertView::kHandOverDelay + 0.5);
        }
        ASSERT_TRUE(top<MVRechargingController>());
        settle(3 * MVRechargingController::kPollInterval);
        settle();  // the stack slides away
    }
};

// 5000 at 1:4 for two months: 5,340.00 to pay, which ends in 40 yuan: half of
// it arrives. The user is told so, back at the list; the loan waits, and its
// detail's "去充值" asks for the other 2,670, which lends it.
TEST_F(LoanRechargeRoadTest, ALoanPaidInPartIsToldAndLentByARechargeOfTheRest) {
    auto pay = std::make_shared<MVPayPrincipalController>();
    pay->setMonths("1,2,3");
    pay->setAmount("5000");
    pay->setLever("4");
    push(pay);
    settle();
    world->driver().tap("#capital_period");
    settle();
    world->driver().tap("2个月(60天)");
    settle();
    EXPECT_EQ(pay->cell(3)->detailTextLabel()->text(), "5,340.00元");
    world->driver().tap("#nextBtn");
    settle();
    auto form = top<MVRechargeController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->amount(), "5340");

    payTheRecharge();
    EXPECT_EQ(nav()->topViewController(), list);
    world->driver().expect("充值部分成功 2,670.00元");
    world->driver().expect("配资仍待充值，可在配资详情中继续充值");
    EXPECT_EQ(onlyLoan().status, 0);
    EXPECT_EQ(world->demo->account(fintest::kToken).frozenMoney, "2670.00");
    world->driver().tap("确定");
    settle();
    EXPECT_FALSE(world->driver().sees("充值部分成功"));

    // The loan's detail, as the list opens it.
    MVLoansModel opened;
    opened.id = onlyLoan().id;
    opened.status = "0";
    auto detail = std::make_shared<MVCapitalDetailController>();
    detail->setLoansModel(opened);
    push(detail);
    settle();
    settle();
    world->driver().tapId("gotoRecharge");
    settle();
    form = top<MVRechargeController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->amount(), "2670");

    payTheRecharge();
    EXPECT_EQ(nav()->topViewController(), list);
    EXPECT_TRUE(world->driver().findClass("MVEnsureAlertView").empty());
    EXPECT_EQ(onlyLoan().status, 1);
    const auto account = world->demo->account(fintest::kToken);
    EXPECT_EQ(account.frozenMoney, "0.00");
    // The 5,000.00 it had, margin and interest recharged, the interest taken, 20,000 lent.
    EXPECT_EQ(account.availableMoney, "30000.00");
}

}  // namespace
