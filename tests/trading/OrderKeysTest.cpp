// The keys on the order form. Its button sends the order with nothing after
// it to confirm, so Enter only ends the editing; the result alert takes no
// Enter in its first moment; and a screen a push presents closes the trade-
// password prompt, so digits typed then are for nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TradeFixture.h"
#include "app/MVInfoAlertView.h"
#include "app/MVTradePwdAlertView.h"
#include "app/ModalPresenter.h"
#include "kit/ui/Keyboard.h"
#include "trading/MVDealDetailController.h"

namespace {

class OrderKeysTest : public TradeFixture {
protected:
    // The session's password given: orders go without asking.
    void passwordGiven() {
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
        world->server.route("POST", "entrust/createBuy",
                            standin::StubReply::json({{"success", true}, {"message", "委托成功"}, {"data", {{"id", "9"}}}}));
    }
    std::vector<standin::LoggedRequest> orders() const { return world->server.requestsTo("POST", "entrust/createBuy"); }
    bool promptShown() const { return !world->driver().findClass("MVTradePwdAlertView").empty(); }
    bool resultShown() const { return !world->driver().findClass("MVInfoAlertView").empty(); }
    void key(const std::string& name) { world->driver().key(name); }
};

// The caret in the price or in the quantity, the session's password given:
// Enter puts the keypad away, leaves the figures, and sends nothing, with
// nothing edited too. A click on 买入 places the order.
TEST_F(OrderKeysTest, EnterEndsTheEditingAndPlacesNothing) {
    passwordGiven();
    for (const char* field : {"#priceField", "#countField"}) {
        SCOPED_TRACE(field);
        world->server.clearLog();
        auto entry = openEntry(true, position("600000", "浦发银行"));
        entry->priceField()->setText("10.00");
        entry->countField()->setText("100");
        world->driver().tap(field);
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());

        key("return");
        settle(2);
        EXPECT_FALSE(kit::Keyboard::shared().isVisible());
        EXPECT_EQ(entry->priceField()->text(), "10.00");
        EXPECT_EQ(entry->countField()->text(), "100");
        key("return");
        settle(2);
        EXPECT_TRUE(orders().empty());
        world->driver().expectScreen("MVBuyAndSellController");

        world->driver().tap("#nextBtn");
        settle(MVBuyAndSellController::kPlaceDelay);
        EXPECT_EQ(orders().size(), 1u);
        settle();
        world->driver().tap("实盘炒股");
        settle();
    }
}

// The result alert is not answered by an Enter in its first moment; once
// its buttons have rested, Enter answers it as a click on 继续买入 would.
TEST_F(OrderKeysTest, TheResultIsReadBeforeEnterAnswersIt) {
    passwordGiven();
    auto entry = openEntry(true, position("600000", "浦发银行"));
    entry->priceField()->setText("10.00");
    entry->countField()->setText("100");
    world->driver().tap("#nextBtn");
    settle(MVBuyAndSellController::kPlaceDelay);
    settle(0);
    ASSERT_EQ(orders().size(), 1u);
    ASSERT_TRUE(resultShown());
    key("return");
    settle(0);
    EXPECT_TRUE(resultShown());
    world->driver().expectScreen("MVBuyAndSellController");

    world->driver().advance(ModalPresenter::clickableAfter());
    key("return");
    settle();
    world->driver().expectScreen("MVSelectStockController");
    EXPECT_EQ(orders().size(), 1u);
}

// The application itself, so a push is routed as it is in use.
class PushUnderPromptTest : public OrderKeysTest {
protected:
    void SetUp() override {
        defaults().set("networkStatus", true);
        world->signIn(kToken);
        setMoney("10000");
        world->launch();
        settle();
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, true);
    }
    std::shared_ptr<MVBuyAndSellController> openForm() {
        auto entry = std::make_shared<MVBuyAndSellController>();
        entry->setIsBuyType(true);
        entry->setFryPageStocksModel(position("600000", "浦发银行"));
        auto stack = world->driver().topViewController()->navigationController();
        EXPECT_TRUE(stack);
        if (stack) stack->pushViewController(entry, false);
        settle();
        entry->priceField()->setText("10.00");
        entry->countField()->setText("100");
        return entry;
    }
};

// An order push while the password is asked: 委托详情 opens and the prompt
// closes, handing over nothing, whether the digits were begun or all six
// were typed and not yet handed over. Escape closes 委托详情 as its ✕ does;
// back on the form, the password is asked again and the order goes with it.
TEST_F(PushUnderPromptTest, APresentedScreenClosesThePromptAndNothingTypedIsSent) {
    for (const char* typed : {"123", "123456"}) {
        SCOPED_TRACE(typed);
        world->server.clearLog();
        openForm();
        world->driver().tap("#nextBtn");
        ASSERT_TRUE(promptShown());
        settle(MVTradePwdAlertView::kShowSeconds);
        world->driver().type(typed);

        world->driver().push(
            {{"pageId", 3}, {"data", {{"stockName", "浦发银行"}, {"stockCode", "600000"}, {"entrustPrice", "10.00"}}}});
        settle(2);
        world->driver().expectScreen("MVDealDetailController");
        EXPECT_FALSE(promptShown());
        EXPECT_EQ(kit::View::firstResponder(), nullptr);
        EXPECT_TRUE(orders().empty());

        key("escape");
        settle();
        world->driver().expectScreen("MVBuyAndSellController");
        EXPECT_TRUE(orders().empty());
        world->driver().tap("#nextBtn");
        ASSERT_TRUE(promptShown());
        settle(MVTradePwdAlertView::kShowSeconds);
        world->driver().type("654321");
        settle(MVTradePwdAlertView::kHandOverDelay);
        ASSERT_EQ(orders().size(), 1u);
        EXPECT_EQ(orders()[0].param("tradePassword"), "654321");
        settle();
        world->driver().tap("实盘炒股");
        settle();
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, true);
    }
}

// 买入 pressed again in the second between the sixth digit and the hand-over:
// the password for this press is given, so no second prompt opens, and the
// order goes once, with it.
TEST_F(PushUnderPromptTest, APressWhileTheDigitsAreHandedOverOpensNoSecondPrompt) {
    openForm();
    world->driver().tap("#nextBtn");
    settle(MVTradePwdAlertView::kShowSeconds);
    world->driver().type("123456");
    settle(MVTradePwdAlertView::kHideSeconds + 0.1);
    ASSERT_FALSE(promptShown());
    world->driver().tap("#nextBtn");
    settle(MVTradePwdAlertView::kShowSeconds);
    EXPECT_FALSE(promptShown());
    settle(MVTradePwdAlertView::kHandOverDelay);
    ASSERT_EQ(orders().size(), 1u);
    EXPECT_EQ(orders()[0].param("tradePassword"), "123456");
    EXPECT_EQ(kit::View::firstResponder(), nullptr);
}

}  // namespace
