/*
 * Drives the fundraising result screen shown after a loan request: it shows the loan number and
 * amount from its result model, puts a renewal's tips in place of its notes, and leads back to the
 * list. The fixture pushes a spare ListScreen under the screen, so going back must drop that
 * screen too, and counts reload-list notifications. On a short device the finish button is hidden
 * and the bar's close button does its job.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "financing/FinancingRoad.h"
#include "financing/MVFundraisingController.h"
#include "kit/foundation/NotificationCenter.h"

namespace {

// Sets only id and loanMoney, leaving the renewal flag and tips at their defaults, so these cases
// take the plain fundraising view.
MVLoanResultModel result(const std::string& id, const std::string& loanMoney) {
    MVLoanResultModel r;
    r.id = id;
    r.loanMoney = loanMoney;
    return r;
}

class FundraisingTest : public fintest::FinancingTest {
protected:
    explicit FundraisingTest(apptest::AppWorldOptions options = {.demoService = true}) : FinancingTest(options) {}

    std::shared_ptr<MVFundraisingController> screen;
    int reloads = 0;
    // Counts each reload-list notification while the fixture lives, so the first load and the way
    // back each add one.
    kit::Observation watch{this, FinancingRoad::kReloadList, nullptr, [this](const kit::Notification&) { ++reloads; }};

    void open(MVLoanResultModel model) {
        // A screen of the road in between, dropped on the way back.
        push(std::make_shared<fintest::ListScreen>());
        screen = std::make_shared<MVFundraisingController>();
        screen->setLoanResultModel(std::move(model));
        push(screen);
    }
};

TEST_F(FundraisingTest, ShowsTheLoanNumberAndAmount) {
    struct Case {
        const char* id;
        const char* loanMoney;
        const char* number;
        const char* money;
    };
    // Amounts are shown with thousands separators and two decimals whatever precision they arrive
    // in, as 6000.000000 shows.
    const Case cases[] = {
        {"1024", "30000", "1024", "30,000.00元"},
        {"1025", "6000.000000", "1025", "6,000.00元"},
        {"", "", "--", "--"},  // the view's own texts stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        open(result(c.id, c.loanMoney));
        world->driver().expect("开始筹款");
        world->driver().expect("配资申请成功，正在为您筹款");
        EXPECT_EQ(screen->fundraisingView()->className(), "MVFundraisingView");
        EXPECT_EQ(screen->fundraisingView()->numberLabel()->text(), c.number);
        EXPECT_EQ(screen->fundraisingView()->moneyLabel()->text(), c.money);
        // Popping back to the list makes each case open from the same two-screen stack.
        nav()->popToViewController(list, false);
        settle(0);
    }
}

TEST_F(FundraisingTest, ARenewalShowsItsTipsInPlaceOfTheNotes) {
    // With tips the screen builds an MVReloanFundView: the two tips fill the top and middle labels
    // while the bottom label keeps its fixed note.
    MVLoanResultModel r = MVLoanResultModel::forRenewal("77", "20000", {"续借已生效", "利息已扣除"});
    open(r);
    auto view = std::dynamic_pointer_cast<MVReloanFundView>(screen->fundraisingView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->topLabel()->text(), "续借已生效");
    EXPECT_EQ(view->midLabel()->text(), "利息已扣除");
    EXPECT_EQ(view->bottomLabel()->text(), "可在“我的配资”中查看续借后的还款日。");
    EXPECT_EQ(view->moneyLabel()->text(), "20,000.00元");
}

// The list reloads as the screen loads and again on the way back to it.
TEST_F(FundraisingTest, FinishGoesBackToTheListAndTheBarDoesNot) {
    open(result("1024", "6000"));
    EXPECT_EQ(reloads, 1);
    // The bar's left item leaves the screen where it is; only the finish button goes back.
    screen->leftItemClick();
    settle();
    EXPECT_EQ(nav()->topViewController(), screen);
    world->driver().tap("#finishBtn");
    settle();
    // Finishing pops past the in-between screen straight to the list, leaving only root and list.
    EXPECT_EQ(nav()->topViewController(), list);
    EXPECT_EQ(nav()->viewControllers().size(), 2u);
    EXPECT_EQ(reloads, 2);
}

class ShortScreenFundraisingTest : public FundraisingTest {
protected:
    ShortScreenFundraisingTest() : FundraisingTest({.device = {320, 480}, .demoService = true}) {}
};

TEST_F(ShortScreenFundraisingTest, TheBarClosesInPlaceOfTheFinishButton) {
    open(result("1024", "6000"));
    // On this device the finish button is hidden, so the gray close button is the only way back.
    EXPECT_TRUE(screen->fundraisingView()->finishBtn()->isHidden());
    world->driver().tap("#common_close_gray");
    settle();
    EXPECT_EQ(nav()->topViewController(), list);
}

}  // namespace
