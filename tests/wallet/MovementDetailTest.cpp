#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVRechargeResultController.h"
#include "WalletFixture.h"

namespace {

std::shared_ptr<MVRechargeModel> rechargeOf(const char* amount) {
    auto m = std::make_shared<MVRechargeModel>();
    m->buyAmount = amount;
    m->bankName = "工商银行";
    m->endNumber = "1234";
    return m;
}

std::shared_ptr<MVFundDetailModel> recordOf(const char* tradeStatus, const char* money) {
    auto m = std::make_shared<MVFundDetailModel>();
    m->tradeType = "1";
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
    kit::Observation observation{this, "refreshAccount", nullptr, [this](const kit::Notification&) { ++refreshAccount; }};

    void TearDown() override { observation.reset(); }

    std::shared_ptr<MVRechargeResultController> present(std::shared_ptr<MVRechargeResultController> detail) {
        world->show(root);
        settle();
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
    const int before = refreshAccount;
    auto detail = std::make_shared<MVRechargeResultController>();
    detail->setIsRechargeType(false);
    detail->setFundDetailModel(recordOf("", "300"));
    present(detail);
    EXPECT_EQ(refreshAccount, before + 1);
    EXPECT_EQ(detail->withdrawalsResultView()->titleLabel()->text(), "提现申请已提交");
    EXPECT_EQ(detail->withdrawalsResultView()->timeLabel()->text(), "预计到账时间：1-3个工作日");
    detail->leftItemClick();
    settle();
    EXPECT_TRUE(world->top<MVRechargeResultController>());
    driver().tap("#finishBtn");
    settle();
    EXPECT_EQ(world->top<ZTBaseController>(), root);
}

}  // namespace
