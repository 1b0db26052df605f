// Enter on the loan screens presses what a click could press at that moment:
// never the confirmation of an alert in its first moment, never the button of
// a screen still sliding in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LoanFixture.h"
#include "app/ModalPresenter.h"
#include "financing/MVInterestController.h"
#include "financing/MVRepaymentDetailController.h"
#include "financing/MVSuperLeverController.h"
#include "kit/ui/NavigationController.h"

namespace {

using fintest::loanRecord;
using fintest::ok;
using standin::StubReply;

class EnterKeyTest : public fintest::LoanTest {
protected:
    void enter() { world->driver().key("return"); }
    // The clock moved on while no reply is awaited.
    void wait(double seconds) { world->driver().advance(seconds); }
};

// Enter opens the confirmation; Enter again 80, 150 or 300 ms later lands in
// its first moment and repays nothing, nor once it has popped in while its
// button has not rested a double click's interval, nor once it has (0.9 s):
// each Enter sooner than the slowest double click after the one before is
// the same hand's as the one that opened it. After a pause, Enter confirms,
// as a click there would.
TEST_F(EnterKeyTest, TheRepaymentsConfirmationIsNotPressedInItsFirstMoment) {
    world->server.route("PUT", "loans/L7/repayment", StubReply::json({{"success", true}, {"message", ""}}));
    for (double gap : {0.08, 0.15, 0.3}) {
        SCOPED_TRACE(gap);
        world->server.clearLog();
        world->server.route("GET", "loans/L7/repayment", StubReply::json(ok({{"waitRepaymentMoney", "10015"}})));
        auto repayment = std::make_shared<MVRepaymentDetailController>();
        repayment->setLoansModel(MVLoansModel::fromDict(loanRecord("8", "0")));
        push(repayment);
        settle();

        enter();
        ASSERT_TRUE(infoAlert());
        EXPECT_EQ(infoAlert()->titleLabel()->text(), "本次还款金额为 10,015.00");
        wait(gap);
        enter();
        settle(0);
        EXPECT_EQ(requestsTo("PUT", "loans/L7/repayment"), 0u);
        EXPECT_TRUE(infoAlert());

        wait(ModalPresenter::firstMomentSeconds() - gap);
        enter();
        settle(0);
        EXPECT_EQ(requestsTo("PUT", "loans/L7/repayment"), 0u);
        wait(kit::View::kDoubleClickInterval);
        enter();
        settle(0);
        EXPECT_EQ(requestsTo("PUT", "loans/L7/repayment"), 0u);
        wait(kit::View::kSlowestDoubleClick);
        enter();
        settle(0);
        EXPECT_EQ(requestsTo("PUT", "loans/L7/repayment"), 1u);
        settle();
        if (ensureAlert()) tapId("alert.ensure");
        nav()->popToViewController(list, false);
        settle(0);
    }
}

// 智能增配's Enter opens the fee confirmation; a second Enter while it slides
// in, or in its first moment after, makes no loan: the interest is seen
// first. Nor does one 0.9 s after the first, the slowest double Enter, nor
// any sooner than that after the one before; after a pause, Enter confirms.
TEST_F(EnterKeyTest, TheFeeConfirmationSlidingInMakesNoLoan) {
    world->server.route(
        "GET", "loans/smart_loan",
        StubReply::json(ok({{"warnLimit", "0.7"}, {"closeLimit", "0.6"}, {"monthRate", "0.016"},
                            {"maxSmartLoanMoney", "50000"}, {"minSmartLoanMoney", "2000"}, {"months", "1,3,6"}})));
    world->server.route("GET", "loans/2/interest", StubReply::json(ok({{"interest", "32.00"}})));
    auto form = std::make_shared<MVSuperLeverController>();
    push(form);
    settle();

    enter();
    settle(0);  // the quote is in before the next key
    wait(0.15);
    enter();
    settle(0);
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 0u);

    settle(kit::NavigationController::kTransitionDuration);
    ASSERT_TRUE(top<MVInterestController>());
    world->driver().expect("确认配资费用");
    enter();
    settle(0);
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 0u);
    settle(kit::ViewController::kFirstMoment);
    enter();
    settle(0);
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 0u);
    settle(0.9);
    enter();
    settle(0);
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 0u);
    settle(kit::View::kSlowestDoubleClick);
    enter();
    settle(0);
    EXPECT_EQ(requestsTo("POST", "loans/smart_loan"), 1u);
}

}  // namespace
