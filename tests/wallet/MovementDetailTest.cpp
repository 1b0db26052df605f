/*
 * Tests the detail screen that follows a recharge or a withdrawal, or that opens from a fund
 * record. Each test presents the detail in its own navigation controller over a plain root screen.
 * It then reads the title, amount, card line and status mark from the recharge or withdrawal
 * result view. An observation counts "refreshAccount" posts so a test can see the detail ask the
 * account to reload, and the finish button must dismiss back to the root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Palette.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVRechargeResultController.h"
#include "WalletFixture.h"

namespace {

// A recharge order as the detail gets it straight after paying: the amount, the bank and the card
// tail.
std::shared_ptr<MVRechargeModel> rechargeOf(const char* amount) {
    auto m = std::make_shared<MVRechargeModel>();
    m->buyAmount = amount;
    m->bankName = "工商银行";
    m->endNumber = "1234";
    return m;
}

// A recharge record with trade type "1" and the given status and money.
std::shared_ptr<MVFundDetailModel> recordOf(const char* tradeStatus, const char* money) {
    auto m = std::make_shared<MVFundDetailModel>();
    // Made, not assigned from the literal: g++ 12 at -O3 takes that assignment for an overflow.
    m->tradeType = std::string("1");
    m->tradeStatus = tradeStatus;
    m->money = money;
    m->bankName = "招商银行";
    m->bankCardTailNumber = "6789";
    return m;
}

// The detail presented over a plain screen, as the recharge and withdrawal stacks are.
class MovementDetailTest : public WalletFixture {
protected:
    std::shared_ptr<ZTBaseController> root = std::make_shared<ZTBaseController>();
    int refreshAccount = 0;
    // Counts each "refreshAccount" post; it is released in TearDown, before the fixture that the
    // lambda captures goes away.
    kit::Observation observation{this, "refreshAccount", nullptr, [this](const kit::Notification&) { ++refreshAccount; }};

    void TearDown() override { observation.reset(); }

    std::shared_ptr<MVRechargeResultController> present(std::shared_ptr<MVRechargeResultController> detail) {
        world->show(root);
        settle();
        // Presented without animation and then settled, so the labels are laid out before the test
        // reads them.
        root->presentViewController(std::make_shared<kit::NavigationController>(detail), false);
        settle();
        return detail;
    }
};

TEST_F(MovementDetailTest, ARechargeJustMadeShowsItsOrderWhateverTheRecordSays) {
    struct Case {
        std::shared_ptr<MVFundDetailModel> record;
        const char* amount;
    };
    // With or without a record, a recharge just made shows its order's 10000 as "10,000.00元" and
    // never the record's 55; the record's failing status "2" does not change the title either.
    const Case cases[] = {{nullptr, "10,000.00元"}, {recordOf("2", "55"), "10,000.00元"}};
    for (const auto& c : cases) {
        auto detail = std::make_shared<MVRechargeResultController>();
        detail->setIsRechargeType(true);
        detail->setRechargeModel(rechargeOf("10000"));
        detail->setFundDetailModel(c.record);
        present(detail);
        driver().expect("充值详情");
        EXPECT_EQ(detail->rechargeResultView()->titleLabel()->text(), "充值成功");
        EXPECT_EQ(detail->rechargeResultView()->amountLabel()->text(), c.amount);
        EXPECT_EQ(detail->rechargeResultView()->cardLabel()->text(), "工商银行 尾号1234");
        EXPECT_FALSE(detail->withdrawalsResultView());
    }
}

TEST_F(MovementDetailTest, AFreshMovementEndsWithFinishAndHasNoWayBack) {
    // Read before presenting: showing a fresh withdrawal must post refreshAccount exactly once.
    const int before = refreshAccount;
    auto detail = std::make_shared<MVRechargeResultController>();
    detail->setIsRechargeType(false);
    detail->setFundDetailModel(recordOf("", "300"));
    present(detail);
    EXPECT_EQ(refreshAccount, before + 1);
    EXPECT_EQ(detail->withdrawalsResultView()->titleLabel()->text(), "提现申请已提交");
    EXPECT_EQ(detail->withdrawalsResultView()->timeLabel()->text(), "预计到账时间：1-3个工作日");
    // The back item leaves the detail on top, so the finish button is the only way out.
    detail->leftItemClick();
    settle();
    EXPECT_TRUE(world->top<MVRechargeResultController>());
    driver().tap("#finishBtn");
    settle();
    EXPECT_EQ(world->top<ZTBaseController>(), root);
}

// A record's detail marks its outcome: the tick only for money that moved,
// the failure's cross for a refusal or a failure, a clock while under way.
TEST_F(MovementDetailTest, TheRecordsMarkFollowsItsStatus) {
    struct Case {
        bool recharge;
        const char* status;
        const char* title;
        const char* image;
        kit::Color color;
    };
    const kit::Color blue = Palette::actionBlue(), red = Palette::accent(), gray = Palette::movementPending();
    // Recharges read tradeStatus and withdrawals read confirmStatus. An unknown status ("9" for a
    // recharge, "" for a withdrawal) falls to the gray clock, and so does an approved withdrawal
    // ("1") that has not yet arrived.
    const Case cases[] = {
        {true, "1", "充值成功", "recharge_success", blue},
        {true, "4", "充值部分成功", "recharge_success", blue},
        {true, "2", "充值失败", "recharge_fail", red},
        {true, "3", "充值处理中", "movement_pending", gray},
        {true, "5", "充值处理中", "movement_pending", gray},
        {true, "9", "充值", "movement_pending", gray},
        {false, "2", "已到账", "withdrawals_success", blue},
        {false, "3", "审核失败", "recharge_fail", red},
        {false, "5", "代付失败", "recharge_fail", red},
        {false, "0", "未审核", "movement_pending", gray},
        {false, "1", "审核成功", "movement_pending", gray},
        {false, "", "未审核", "movement_pending", gray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.recharge ? "recharge " : "withdrawal ") + c.status);
        // The other kind's status field is left empty, so only the field for this kind can decide
        // the mark.
        auto record = recordOf(c.recharge ? c.status : "", "88");
        record->confirmStatus = c.recharge ? "" : c.status;
        auto detail = std::make_shared<MVRechargeResultController>();
        detail->setIsRechargeType(c.recharge);
        detail->setFromFundDetail(true);
        detail->setFundDetailModel(record);
        present(detail);
        // Both result views are MovementResultView, so one set of checks covers recharges and
        // withdrawals.
        MovementResultView* view = c.recharge ? static_cast<MovementResultView*>(detail->rechargeResultView().get())
                                              : detail->withdrawalsResultView().get();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        ASSERT_TRUE(view->titleView()->image());
        EXPECT_EQ(view->titleView()->image()->name(), c.image);
        EXPECT_EQ(view->titleLabel()->textColor(), c.color);
        // Dismissed each round so the next case is presented over a bare root.
        root->dismissViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
