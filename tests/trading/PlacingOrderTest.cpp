// Placing an order: the trade password when it is due, the order, the answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TradeFixture.h"
#include "app/InFlight.h"
#include "app/MVInfoAlertView.h"
#include "app/MVTradePwdAlertView.h"
#include "app/ModalPresenter.h"
#include "kit/ui/EscapeKey.h"
#include "kit/foundation/Values.h"
#include "trading/MVChooseSellStockController.h"
#include "trading/MVSelectStockController.h"

namespace {

using standin::StubReply;

class Holdings : public MVBuyAndSellControllerDelegate {
public:
    void reloadHoldingData() override { ++reloads; }
    int reloads = 0;
};

class PlacingOrderTest : public TradeFixture {
protected:
    // The form that openBuying last opened; fill and the field checks act on it, so openBuying
    // must run before them, as the pointer is null until then.
    std::shared_ptr<MVBuyAndSellController> entry;

    void SetUp() override {
        TradeFixture::SetUp();
        // Set after the base SetUp, so each test begins with the password due and the first tap on
        // #nextBtn opens the prompt instead of sending.
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, true);
    }
    void openBuying() {
        entry = openEntry(true, position("600000", "浦发银行"));
        fill();
    }
    void fill(const char* price = "10.00", const char* count = "100") {
        entry->priceField()->setText(price);
        entry->countField()->setText(count);
    }
    bool promptShown() const { return !world->driver().findClass("MVTradePwdAlertView").empty(); }
    // Types the six digits into the prompt once it has taken the focus, and
    // lets it hand them over.
    void enterPassword(const std::string& digits = "123456") {
        settle(MVTradePwdAlertView::kShowSeconds);
        // The prompt takes up to six digits; with fewer it stays open and sends nothing, as the
        // demo-market test shows with 12345.
        world->driver().type(digits);
        settle(MVTradePwdAlertView::kHandOverDelay);
    }
    // Buys post to entrust/createBuy, the default here; sells post to entrust/createSell.
    std::vector<standin::LoggedRequest> orders(const char* path = "entrust/createBuy") const {
        return world->server.requestsTo("POST", path);
    }
    // The flag read back as a bool: an accepted order turns it false, and a refused one or one the
    // service asks a password for leaves it false.
    bool needTradePwd() const { return kit::boolValue(defaults().get(MVBuyAndSellController::kNeedTradePwdKey)); }
    // An order of 100 at 10.00 from the form in front, as the user places it,
    // until its result is up and answerable.
    void placeHundred() {
        // Typed through the driver with select-all, so whatever the fields held is replaced. The
        // prompt is answered only if it shows, so this works whether the password is due or not.
        auto& driver = world->driver();
        driver.tap("#priceField");
        driver.key("select-all");
        driver.type("10.00");
        driver.tap("#countField");
        driver.key("select-all");
        driver.type("100");
        driver.tap("#nextBtn");
        if (promptShown()) enterPassword();
        settle(MVBuyAndSellController::kPlaceDelay);
        // Waits until the result alert's buttons take input; in OrderKeysTest an Enter in its
        // first moment is ignored, so the taps and Escape that follow need this wait.
        settle(ModalPresenter::clickableAfter());
        driver.expect("委托挂单成功");
    }
};

// The first order after launch asks for the password; the next does not.
TEST_F(PlacingOrderTest, TheFirstOrderCarriesThePasswordAndTheNextDoesNot) {
    openBuying();
    world->driver().tap("#nextBtn");
    EXPECT_TRUE(promptShown());
    // The order waits on the password: nothing is sent while the prompt is up.
    EXPECT_TRUE(orders().empty());
    enterPassword();
    // Runs what is due now, so the request the password released is logged before it is read.
    settle(0);
    ASSERT_EQ(orders().size(), 1u);
    EXPECT_EQ(orders()[0].param("tradePassword"), "123456");
    EXPECT_EQ(orders()[0].param("entrustPrice"), "10.00");
    EXPECT_EQ(orders()[0].param("entrustShares"), "100");
    EXPECT_EQ(orders()[0].param("stockCode"), "600000");
    settle();
    world->driver().expect("委托挂单成功");
    EXPECT_FALSE(needTradePwd());
    // A successful buy empties both fields; the sell test below shows a sell keeps them.
    EXPECT_EQ(entry->priceField()->text(), "");
    EXPECT_EQ(entry->countField()->text(), "");
    world->driver().expect("继续买入");

    world->driver().tap("继续买入");
    settle();
    world->driver().expectScreen("MVSelectStockController");
    // Popping the stock picker returns to the same form, entry, so the second order goes from it.
    nav()->popViewControllerAnimated(false);
    settle();
    fill("10.00", "200");
    world->driver().tap("#nextBtn");
    // The first accepted order cleared the flag, so the second press places directly and sends
    // tradePassword as an empty string.
    EXPECT_FALSE(promptShown());
    settle(MVBuyAndSellController::kPlaceDelay);
    ASSERT_EQ(orders().size(), 2u);
    EXPECT_EQ(orders()[1].param("tradePassword"), "");
}

// After an order, what may be bought is what the service says now, however
// the user comes back to the form: it shows what a fresh form shows.
TEST_F(PlacingOrderTest, WhatMayBeBoughtIsReadAgainAfterAnOrder) {
    auto& driver = world->driver();
    // Types a price, waits a second and reads the count line, so each reading is taken at the same
    // price of 10.00.
    const auto mayBuy = [&](MVBuyAndSellController& form) {
        driver.tap("#priceField");
        driver.key("select-all");
        driver.type("10.00");
        settle(1);
        return form.countLabel()->text();
    };
    // Two ways back to the form after an order. For each one a new form is opened, an order
    // placed, and the count line must differ from before and match a fresh form's.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"继续买入, the same stock chosen",
         [&] {
             driver.tap("继续买入");
             settle();
             // Picks the stock on the form as the picker would, then pops the picker to stand on
             // the form again.
             entry->chooseStock(MVStockInfoModel::fromDict({{"c", "600000"}, {"n", "浦发银行"}, {"s", "PFYH"}}));
             nav()->popViewControllerAnimated(false);
             settle();
         }},
        {"the result closed with Escape",
         [&] {
             kit::escape::press();
             settle();
         }},
    };
    for (const auto& [what, back] : ways) {
        SCOPED_TRACE(what);
        openBuying();
        const std::string before = mayBuy(*entry);
        placeHundred();
        back();
        driver.expectScreen("MVBuyAndSellController");
        const std::string continued = mayBuy(*entry);
        // The order of 100 at 10.00 changed what the service reports, so the line read before it
        // no longer holds.
        EXPECT_NE(continued, before);
        nav()->popToRootViewControllerAnimated(false);
        settle();
        auto fresh = openEntry(true, position("600000", "浦发银行"));
        EXPECT_EQ(continued, mayBuy(*fresh));
        nav()->popToRootViewControllerAnimated(false);
        settle();
    }
}

// After a sell, what may be sold is what the service says now, however the
// user comes back to the form: the line and 全部 say what a fresh form says,
// and what the holdings list says.
TEST_F(PlacingOrderTest, WhatMayBeSoldIsReadAgainAfterASell) {
    auto& driver = world->driver();
    auto account = world->demo->account(kToken);
    // auto makes a copy of the account, so the copy with the 1000-share holding is handed back
    // through addAccount.
    account.holdings.push_back({"600000", "浦发银行", 1000, kit::Decimal::parse("9600.00")});
    world->demo->addAccount(account);
    push(std::make_shared<MVChooseSellStockController>());
    const auto openSelling = [&] {
        driver.tap("#sell_600000");
        settle();
        return world->top<MVBuyAndSellController>();
    };
    // The count line, and the quantity 全部 gives.
    const auto mayBeSold = [&] {
        // Tapping #quick2 fills the quantity field; the count line and that quantity are joined
        // with " / " so one comparison checks both.
        driver.tap("#quick2");
        return world->top<MVBuyAndSellController>()->countLabel()->text() + " / " +
               world->top<MVBuyAndSellController>()->countField()->text();
    };
    // For 1000 it gives "         当前可卖出1000股 / 1000", the leading spaces as the label shows them.
    const auto sellable = [](int shares) {
        return "         当前可卖出" + std::to_string(shares) + "股 / " + std::to_string(shares);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"继续卖出, the holding chosen again",
         [&] {
             driver.tap("继续卖出");
             settle();
             // 继续卖出 leads back to the holdings list, so the row is tapped again to reach a form.
             openSelling();
         }},
        {"the result closed with Escape",
         [&] {
             kit::escape::press();
             settle();
         }},
    };
    // The demo holding is not reset between ways, so the count runs 1000, then 900 after the first
    // sell, then 800 after the second.
    int shares = 1000;
    for (const auto& [what, back] : ways) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(openSelling());
        EXPECT_EQ(mayBeSold(), sellable(shares));
        placeHundred();
        back();
        shares -= 100;
        driver.expectScreen("MVBuyAndSellController");
        EXPECT_EQ(mayBeSold(), sellable(shares));
        nav()->popViewControllerAnimated(false);
        settle();
        // A new form opened from the list must agree with the one just returned to.
        ASSERT_TRUE(openSelling());
        EXPECT_EQ(mayBeSold(), sellable(shares));
        nav()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PlacingOrderTest, PressesWithinHalfASecondSendOneOrder) {
    // With no password due and a successful reply, only the timing of the presses decides how many
    // orders go.
    defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
    world->server.route("POST", "entrust/createBuy",
                        StubReply::json({{"success", true}, {"message", "委托成功"}, {"data", {{"id", "9"}}}}));
    openBuying();
    // First press at 0 s, second at 0.3 s. Nothing has gone by 0.7 s, though that is past half a
    // second after the first press; one order has gone by 0.8 s, half a second after the second,
    // and still one after 2 s more.
    world->driver().tap("#nextBtn");
    settle(0.3);
    world->driver().tap("#nextBtn");
    settle(0.4);
    EXPECT_TRUE(orders().empty());
    settle(0.1);
    EXPECT_EQ(orders().size(), 1u);
    settle(2);
    EXPECT_EQ(orders().size(), 1u);
}

// What the service answers decides what follows; the password goes with one request only.
TEST_F(PlacingOrderTest, TheServiceAsksForThePasswordAgain) {
    struct Case {
        const char* what;
        StubReply first;
        bool promptAgain;
    };
    // The two password cases carry their code as a number, 12000, and as a string, "12002"; both
    // must bring the prompt back, while a refusal with code 1 and a dropped request must not.
    const Case cases[] = {
        {"needs it", StubReply::json({{"success", false}, {"message", "请输入交易密码"}, {"code", 12000}}), true},
        {"wrong one", StubReply::json({{"success", false}, {"message", "交易密码错误"}, {"code", "12002"}}), true},
        {"refused", StubReply::json({{"success", false}, {"message", "可用资金不足"}, {"code", 1}}), false},
        {"network", StubReply::dropped(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.clearLog();
        // The first request goes without a password, so any prompt is the service's doing.
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
        world->server.route("POST", "entrust/createBuy", c.first);
        openBuying();
        world->driver().tap("#nextBtn");
        settle(MVBuyAndSellController::kPlaceDelay);
        settle(0);
        ASSERT_GE(orders().size(), 1u);
        EXPECT_EQ(orders()[0].param("tradePassword"), "");
        EXPECT_EQ(promptShown(), c.promptAgain);
        // Even when the service asks again the flag stays false: the prompt is for this order
        // only.
        EXPECT_FALSE(needTradePwd());
        if (!c.promptAgain) {
            // Lets whatever the failed request started run out before the next case opens a form.
            settle(5);
            continue;
        }
        // Routed to succeed before the digits are typed, so the resent order is the one that
        // succeeds.
        world->server.route("POST", "entrust/createBuy",
                            StubReply::json({{"success", true}, {"data", {{"id", "77"}}}}));
        const auto before = orders().size();
        enterPassword("654321");
        settle(0);
        ASSERT_EQ(orders().size(), before + 1);
        // back(), since this case's earlier request is still in the log.
        EXPECT_EQ(orders().back().param("tradePassword"), "654321");
        settle();
        world->driver().expect("委托挂单成功");
        world->driver().tap("实盘炒股");
        settle();
    }
}

// After a lost request the password is not sent again unasked.
TEST_F(PlacingOrderTest, APasswordIsNotKeptAfterALostRequest) {
    world->server.route("POST", "entrust/createBuy", StubReply::dropped());
    openBuying();
    world->driver().tap("#nextBtn");
    enterPassword();
    settle(0);
    ASSERT_GE(orders().size(), 1u);
    EXPECT_EQ(orders().back().param("tradePassword"), "123456");
    // Waits InFlight::kConfirmAfter after the lost request before the next press, then starts a
    // fresh log so only the new requests are read.
    settle(InFlight::kConfirmAfter);
    world->server.clearLog();
    // No password is due now, so any password on the next request could only be one kept from
    // before.
    defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
    world->driver().tap("#nextBtn");
    // The press looks for the lost order first, then asks before placing its own.
    settle(0.5);
    answerQuestion(true);
    settle(MVBuyAndSellController::kPlaceDelay + 0.5);
    ASSERT_GE(orders().size(), 1u);
    // Sent empty: the 123456 of the lost request is not reused.
    EXPECT_EQ(orders().back().param("tradePassword"), "");
}

TEST_F(PlacingOrderTest, ASuccessWithoutAnOrderIdShowsNothing) {
    // A reply of success whose id is an empty string.
    world->server.route("POST", "entrust/createBuy", StubReply::json({{"success", true}, {"data", {{"id", ""}}}}));
    openBuying();
    world->driver().tap("#nextBtn");
    enterPassword();
    settle();
    // The flag is cleared though no success is shown, and the form keeps its figures.
    EXPECT_FALSE(needTradePwd());
    world->driver().expectNot("委托挂单成功");
    EXPECT_EQ(entry->priceField()->text(), "10.00");
    EXPECT_EQ(entry->countField()->text(), "100");
}

// A sell tells the list it came from, and the alert's buttons go back.
TEST_F(PlacingOrderTest, ASellReloadsTheHoldingsAndReturns) {
    struct Case {
        const char* button;
        std::size_t depthAfter;
    };
    // The stack is the root, two places and the form, four deep; 实盘炒股 leaves 2, the trading
    // screen's place on top, and 继续卖出 leaves 3, the holdings' place on top.
    const Case cases[] = {{"实盘炒股", 2}, {"继续卖出", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new root each round, so the depth counts from the same start.
        world->show(std::make_shared<kit::ViewController>());
        push(std::make_shared<kit::ViewController>());  // the trading screen's place
        push(std::make_shared<kit::ViewController>());  // the holdings' place
        world->server.route("POST", "entrust/createSell",
                            StubReply::json({{"success", true}, {"data", {{"id", "12"}}}}));
        auto holdings = std::make_shared<Holdings>();
        auto sell = std::make_shared<MVBuyAndSellController>();
        sell->setIsBuyType(false);
        sell->setFryPageStocksModel(position("000001", "平安银行", "500"));
        sell->setDelegate(holdings);
        push(sell);
        sell->priceField()->setText("12.00");
        sell->countField()->setText("300");
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
        world->driver().tap("#nextBtn");
        settle(MVBuyAndSellController::kPlaceDelay);
        settle(0);
        EXPECT_EQ(holdings->reloads, 1);
        EXPECT_EQ(sell->priceField()->text(), "12.00");  // a sell keeps its form
        world->driver().expect("继续卖出");
        world->driver().tap(c.button);
        settle();
        EXPECT_EQ(nav()->viewControllers().size(), c.depthAfter);
    }
}

// The demo market itself: lots of 100, the password at the start of a session.
TEST_F(PlacingOrderTest, TheDemoMarketFillsOrdersAndKeepsPositions) {
    openBuying();
    fill("10.00", "300");
    world->driver().tap("#nextBtn");
    enterPassword("12345");  // five digits do not close the prompt
    EXPECT_TRUE(orders().empty());
    world->driver().type("6");
    settle(MVTradePwdAlertView::kHandOverDelay);
    settle();
    world->driver().expect("委托挂单成功");
    // The fill of 300 at 10.00 costs 3000.00, and the account is expected to show 7000.00 after
    // it.
    EXPECT_EQ(world->demo->account(kToken).availableMoney, "7000.00");
}

}  // namespace
