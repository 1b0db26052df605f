// The trading screen: the page every 6 s while shown, the summary, the
// positions band and rows, the buy button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TradeFixture.h"
#include "app/Palette.h"
#include "financing/MVStockCapitalController.h"
#include "kit/ui/AttributedString.h"
#include "trading/MVPositionCell.h"
#include "trading/MVRealTradingController.h"

namespace {

using standin::StubReply;

// Wraps a summary as a successful fryPage reply, with the positions put under its "stocks" key;
// the default empty array means no positions.
kit::Json page(kit::Json summary, kit::Json stocks = kit::Json::array()) {
    summary["stocks"] = std::move(stocks);
    return {{"success", true}, {"data", std::move(summary)}};
}

// One position row of 1000 shares, all available and not closed; `ratio` is a fraction, so "-0.02"
// is shown as "-2.00%".
kit::Json stock(const char* code, const char* name, const char* money, const char* ratio) {
    return {{"stockCode", code}, {"stockName", name}, {"shares", "1000"}, {"availableShares", "1000"},
            {"accumulatedProfitMoney", money}, {"profitRatio", ratio}, {"closeTrading", false}};
}

class TradingScreenTest : public TradeFixture {
protected:
    std::shared_ptr<MVRealTradingController> screen;

    void open() {
        screen = std::make_shared<MVRealTradingController>();
        push(screen);
    }
    // Replaces the stubbed fryPage reply; the open screen shows it only after its next pull, which
    // is why each case waits six seconds.
    void servePage(kit::Json reply) { world->server.route("GET", "fryPage", StubReply::json(std::move(reply))); }
};

TEST_F(TradingScreenTest, OpensWithTheSummaryAndTheMenu) {
    open();
    world->driver().expectScreen("MVRealTradingController");
    // "10,000.00" is the 10000 that TradeFixture::SetUp gives the demo account, written with a
    // thousands separator and two decimals.
    for (const char* text : {"Marvolt-实盘炒股", "买入", "卖出", "撤单", "查看", "当前持仓(0)", "10,000.00"})
        world->driver().expect(text);
    EXPECT_TRUE(screen->hasPage());
    ASSERT_TRUE(screen->noDataView());
    // With no positions the empty-list view is in the hierarchy, not merely created.
    EXPECT_TRUE(screen->noDataView()->superview() != nullptr);
}

// Asked on appearing, once more as the first pull starts, then every 6 s,
// and only while the screen is shown.
TEST_F(TradingScreenTest, RefreshesEverySixSecondsOnlyWhileShown) {
    open();  // one second passes
    const auto afterOpen = requestsTo("GET", "fryPage");
    EXPECT_EQ(afterOpen, 2u);
    // Five more seconds make six since the first request, so the timer fires once: 3 in all; six
    // more make 4.
    settle(5);
    EXPECT_EQ(requestsTo("GET", "fryPage"), 3u);
    settle(6);
    EXPECT_EQ(requestsTo("GET", "fryPage"), 4u);
    EXPECT_TRUE(screen->isRefreshTimerRunning());

    // Covering the screen with another stops the timer, so thirty seconds bring no request.
    push(std::make_shared<kit::ViewController>());
    EXPECT_FALSE(screen->isRefreshTimerRunning());
    settle(30);
    EXPECT_EQ(requestsTo("GET", "fryPage"), 4u);

    nav()->popViewControllerAnimated(false);
    // Appearing again asks at once (5) and restarts the timer, which asks again six seconds later
    // (6); only one request comes on reappearing.
    settle(0);
    EXPECT_EQ(requestsTo("GET", "fryPage"), 5u);
    settle(6);
    EXPECT_EQ(requestsTo("GET", "fryPage"), 6u);
    EXPECT_TRUE(screen->isRefreshTimerRunning());
}

// Offline with nothing stored no page comes: the 15-s check ends the pull.
TEST_F(TradingScreenTest, APullNobodyAnswersEndsAfterFifteenSeconds) {
    defaults().set("networkStatus", false);
    open();
    EXPECT_TRUE(screen->refreshHeader()->isRefreshing());
    // Still refreshing two seconds short of kRefreshSafetySeconds and stopped once those two have
    // passed, with no request sent while offline.
    settle(MVRealTradingController::kRefreshSafetySeconds - 2);
    EXPECT_TRUE(screen->refreshHeader()->isRefreshing());
    settle(2);
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    EXPECT_EQ(requestsTo("GET", "fryPage"), 0u);
}

TEST_F(TradingScreenTest, TheBandTellsTheFloatingProfit) {
    struct Case {
        kit::Json profit;
        const char* text;
        kit::Color tail;
    };
    // The tail colour follows the sign (gain above zero, loss below, even at zero), and the amount
    // carries a sign for gains, thousands separators and two decimals, so -1234.5 shows as
    // "-1,234.50"; an empty profit shows the label padded with spaces, all in the hint colour.
    const Case cases[] = {
        {"25", "浮盈 +25.00", Palette::gain()},
        {"-1234.5", "浮盈 -1,234.50", Palette::loss()},
        {"0", "浮盈 0.00", Palette::even()},
        {"", "持仓盈亏       ", Palette::hint()},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profit.dump());
        servePage(page({{"profit", c.profit}, {"availableMoney", "1"}}));
        settle(6);
        const auto& shown = screen->profitLabel()->attributedText();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->string(), c.text);
        // Characters 0 and 1, the word before the space, stay in the hint colour whatever the
        // sign; from index 3 the colour is the case's tail.
        EXPECT_EQ(shown->colorAt(0, kit::Color::clear()), Palette::hint());
        EXPECT_EQ(shown->colorAt(1, kit::Color::clear()), Palette::hint());
        EXPECT_EQ(shown->colorAt(3, kit::Color::clear()), c.tail);
    }
}

TEST_F(TradingScreenTest, TheSummaryShrinksLargeAmounts) {
    struct Case {
        const char* stockValue;
        const char* available;
        double valueUnits, availableUnits;
    };
    // Sizes are in units of a 750-wide design scaled to 375 points, so 60 units are 30 points: a
    // stock value of 1,000,000 drops to 60 from 80 at 999,999, and available money of 100,000,000
    // drops to 25 from 30 at 99,999,999.
    const Case cases[] = {{"1000000", "100000000", 60, 25}, {"999999", "99999999", 80, 30}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stockValue);
        servePage(page({{"stockValue", c.stockValue}, {"availableMoney", c.available}, {"frozenMoney", "0"}}));
        settle(6);
        EXPECT_DOUBLE_EQ(screen->headerView()->amountLabel()->font().size(), c.valueUnits * 375 / 750);
        EXPECT_DOUBLE_EQ(screen->headerView()->useableLabel()->font().size(), c.availableUnits * 375 / 750);
    }
    servePage(page({{"stockValue", ""}}));  // an amount the page lacks stays as it was
    settle(6);
    EXPECT_EQ(screen->headerView()->amountLabel()->text(), "999,999.00");
}

TEST_F(TradingScreenTest, PositionsReplaceTheEmptyListAndBackAgain) {
    open();
    ASSERT_TRUE(screen->noDataView()->superview());
    servePage(page({{"profit", "10"}}, kit::Json::array({stock("600000", "浦发银行", "10", "0.01"),
                                                         stock("000001", "平安银行", "-5", "-0.02")})));
    settle(6);
    // Positions take the empty-list view out of the hierarchy; a page without them puts it back
    // and resets the count to 0.
    EXPECT_EQ(screen->noDataView()->superview(), nullptr);
    world->driver().expect("当前持仓(2)");
    world->driver().expect("浦发银行");
    world->driver().expect("-2.00%");
    servePage(page({{"profit", ""}}));
    settle(6);
    EXPECT_NE(screen->noDataView()->superview(), nullptr);
    world->driver().expect("当前持仓(0)");
}

// "买入" needs a whole yuan to spend; otherwise it offers financing or a recharge.
TEST_F(TradingScreenTest, BuyingNeedsAvailableMoney) {
    struct Case {
        const char* available;
        bool entry;
    };
    // One cent under a yuan is not enough, exactly one yuan is, and an empty amount counts as
    // none.
    const Case cases[] = {{"0.99", false}, {"1.00", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        // A fresh root and a new trading screen for each case, so the page served just before is
        // the one the screen reads when it appears.
        world->show(std::make_shared<kit::ViewController>());
        servePage(page({{"availableMoney", c.available}}));
        open();
        world->driver().tap("#stock_buy");
        settle();
        if (c.entry) {
            world->driver().expectScreen("MVBuyAndSellController");
            world->driver().expect("请输入股票代码或拼音");
        } else {
            world->driver().expect("您账户中没有可用资金，先去");
            world->driver().expect("去配资");
            world->driver().expect("去充值");
        }
    }
}

// "去配资" puts my financing in the trading screen's place: back from it
// returns to the screen below trading.
TEST_F(TradingScreenTest, GoingToFinancingTakesTheTradingScreensPlace) {
    defaults().set(MVStockCapitalController::kFirstSeeKey, true);
    servePage(page({{"availableMoney", "0"}}));
    auto below = nav()->topViewController();
    open();
    world->driver().tap("#stock_buy");
    settle();
    world->driver().tap("去配资");
    settle();
    world->driver().expectScreen("MVStockCapitalController");
    world->driver().expect("Marvolt-我的配资");
    // Two screens: the one below and financing, so the trading screen was replaced rather than
    // covered.
    const auto stack = nav()->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], below);
    world->driver().tap("#common_back_gray");
    settle();
    EXPECT_EQ(nav()->topViewController(), below);
}

// Offline with nothing stored no page comes: buying offers financing or a recharge.
TEST_F(TradingScreenTest, BeforeThePageArrivesBuyingOffersARecharge) {
    defaults().set("networkStatus", false);
    open();
    // Three seconds, still inside the pull's safety period, leave the screen without a page;
    // buying then behaves as if there were no money.
    settle(3);
    EXPECT_FALSE(screen->hasPage());
    world->driver().tap("#stock_buy");
    settle();
    world->driver().expect("配资或者充值再来炒股吧。");
}

// "去充值" runs the recharge gate: the missing step, or the recharge form.
TEST_F(TradingScreenTest, RechargeGoesThroughTheAccountChain) {
    struct Case {
        kit::Json nextStep;
        const char* screen;
    };
    // The next step may come as a number or as a string: 3, "5" and 6 each lead to their own
    // screen.
    const Case cases[] = {{3, "MVSetPasswordController"}, {"5", "MVBindingCardController"}, {6, "MVRechargeController"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextStep.dump());
        world->show(std::make_shared<kit::ViewController>());
        servePage(page({{"availableMoney", "0"}}));
        world->server.route("GET", "trade/recharge",
                            StubReply::json({{"success", true}, {"next_step", c.nextStep},
                                             {"data", {{"amount", "0"}, {"notice", "请绑定银行卡"}}}}));
        open();
        world->driver().tap("#stock_buy");
        settle();
        world->driver().tap("去充值");
        settle();
        world->driver().expectScreen(c.screen);
    }
}

// A position row opens its detail; "卖出" and "撤单" open their lists.
TEST_F(TradingScreenTest, RowsAndMenuOpenTheirScreens) {
    struct Case {
        const char* tap;
        const char* screen;
        const char* title;
    };
    // A position row is tapped by an id built from its stock code; its detail is titled with name
    // and code.
    const Case cases[] = {{"#position_600000", "MVStockDetailController", "浦发银行 600000"},
                          {"#stock_sell", "MVChooseSellStockController", "选择卖出股票"},
                          {"#stock_cancel", "MVWithdrawalsController", "撤单"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        world->show(std::make_shared<kit::ViewController>());
        servePage(page({{"profit", "10"}}, kit::Json::array({stock("600000", "浦发银行", "10", "0.01")})));
        open();
        settle();  // the first pull's strip closes, so a touch selects rather than stops the scroll
        world->driver().tap(c.tap);
        settle();
        world->driver().expectScreen(c.screen);
        EXPECT_EQ(world->driver().topViewController()->title(), c.title);
    }
}

}  // namespace
