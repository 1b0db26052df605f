// An order on its way: the button that sent it stays inert until it is
// answered, whatever other replies do to the waiting indicator; one password
// prompt at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "TradeFixture.h"
#include "app/InFlight.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVWaitingIndicator.h"

namespace {

using standin::StubReply;

const kit::Json kPlaced = {{"success", true}, {"message", "委托成功"}, {"data", {{"id", "9"}}}};

class OrderInFlightTest : public TradeFixture {
protected:
    std::shared_ptr<MVBuyAndSellController> entry;

    void SetUp() override {
        TradeFixture::SetUp();
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
    }
    std::shared_ptr<MVBuyAndSellController> openBuying(const char* count = "100") {
        entry = openEntry(true, position("600000", "浦发银行"));
        entry->priceField()->setText("10.00");
        entry->countField()->setText(count);
        return entry;
    }
    std::size_t orders() const { return world->server.requestsTo("POST", "entrust/createBuy").size(); }
    std::size_t polls() const { return requestsTo("GET", kBookPath); }
    // A press of "买入" and the half second before the order leaves; nothing waits for a reply.
    void press() {
        world->driver().tap("#nextBtn");
        world->loop.advance(MVBuyAndSellController::kPlaceDelay);
    }
    std::size_t prompts() const { return world->driver().findClass("MVTradePwdAlertView").size(); }
    // A buy of 100 pressed, its screen left while the service holds it, and the
    // next order's screen opened, filled with `count` at the same price.
    bool orderThenOpenTheNext(const char* count) {
        openBuying("100");
        press();
        if (!answerUntil([&] { return orders() == 1; })) return false;
        nav()->popViewControllerAnimated(false);
        world->loop.advance(1);
        entry = std::make_shared<MVBuyAndSellController>();
        entry->setFryPageStocksModel(position("600000", "浦发银行"));
        nav()->pushViewController(entry, false);
        if (!answerUntil([&] { return entry->useableAmount() > kit::Decimal(0); })) return false;
        entry->priceField()->setText("10.00");
        entry->countField()->setText(count);
        return true;
    }
};

// The service is slow with the order; meanwhile a book poll fails and takes
// the indicator down. Presses then do nothing: one order reaches the service.
TEST_F(OrderInFlightTest, AFailingPollLeavesTheOrderAlone) {
    struct Case {
        const char* what;
        StubReply poll;
    };
    const Case cases[] = {
        {"poll refused", StubReply::json({{"success", false}, {"message", "行情繁忙"}})},
        {"poll dropped", StubReply::dropped()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.clearLog();
        std::promise<void> answer;
        world->server.route("POST", "entrust/createBuy",
                            StubReply::json(kPlaced).heldUntil(answer.get_future().share()));
        world->server.route("GET", kBookPath, StubReply::json(book(10.0)));
        openBuying();
        press();
        ASSERT_TRUE(answerUntil([&] { return orders() == 1; }));
        EXPECT_TRUE(MVWaitingIndicator::isVisible());

        world->server.route("GET", kBookPath, c.poll);
        const std::size_t before = polls();
        world->loop.advance(MVBuyAndSellController::kBookInterval);
        ASSERT_TRUE(answerUntil([&] { return polls() > before && !MVWaitingIndicator::isVisible(); }));
        for (int i = 0; i < 3; ++i) press();
        entry->nextBtnClick();
        world->loop.advance(MVBuyAndSellController::kPlaceDelay);

        answer.set_value();
        settle();
        EXPECT_EQ(orders(), 1u);
        world->driver().expect("委托挂单成功");
        world->driver().tap("实盘炒股");
        settle();
    }
}

// An order placed before leaving answers late, over the next order's screen:
// that screen's own order still holds its button.
TEST_F(OrderInFlightTest, ALateReplyFromAScreenLeftDoesNotFreeTheNextOrder) {
    std::promise<void> first, second;
    auto firstHeld = first.get_future().share();
    auto secondHeld = second.get_future().share();
    // Keyed by what each order asks, not by arrival.
    world->server.route("POST", "entrust/createBuy", [firstHeld, secondHeld](const standin::LoggedRequest& r) {
        return StubReply::json(kPlaced).heldUntil(r.param("entrustShares") == "100" ? firstHeld : secondHeld);
    });
    ASSERT_TRUE(orderThenOpenTheNext("200"));
    press();
    ASSERT_TRUE(answerUntil([&] { return orders() == 2; }));
    first.set_value();
    ASSERT_TRUE(answerUntil([] { return !MVWaitingIndicator::isVisible(); }));
    press();
    press();

    second.set_value();
    settle();
    const auto sent = world->server.requestsTo("POST", "entrust/createBuy");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].param("entrustShares"), "200");
}

// An order still out is the account's, not its screen's: the same order from
// the next screen sends nothing and names the one out; its answer names it
// too, and then the same order goes on the person's word.
TEST_F(OrderInFlightTest, AnOrderStillOutHoldsTheSameOrderFromTheNextScreen) {
    std::promise<void> answer;
    auto held = answer.get_future().share();
    world->server.route("POST", "entrust/createBuy",
                        [held](const standin::LoggedRequest&) { return StubReply::json(kPlaced).heldUntil(held); });
    ASSERT_TRUE(orderThenOpenTheNext("100"));
    press();
    EXPECT_EQ(noticeText(), "上一笔委托买入浦发银行100股正在处理，请稍候");
    EXPECT_EQ(orders(), 1u);

    answer.set_value();
    settle();
    EXPECT_EQ(noticeText(), "上一笔委托买入浦发银行100股已提交");
    world->loop.advance(3);
    // Told away from its screen, the person may not have read it: the same
    // order again goes on their word.
    press();
    EXPECT_EQ(questionText(), "上一笔委托买入浦发银行100股已提交，确定再委托买入浦发银行100股？");
    EXPECT_EQ(orders(), 1u);
    answerQuestion(true);
    world->loop.advance(MVBuyAndSellController::kPlaceDelay);
    settle();
    EXPECT_EQ(orders(), 2u);
}

// An order that gets no reply may have been placed: the notice says so,
// today's orders are read, and the button waits for that answer.
TEST_F(OrderInFlightTest, AnOrderWithoutAReplyWaitsForTodaysOrders) {
    world->server.route("POST", "entrust/createBuy", StubReply::dropped());
    openBuying();
    std::promise<void> read;
    // Read at once before the order leaves; held when read for its outcome.
    world->server.route("GET", "entrustsToday",
                        [held = read.get_future().share(), reads = std::make_shared<std::atomic<int>>(0)](
                            const standin::LoggedRequest&) {
                            auto reply = StubReply::json({{"success", true}, {"data", kit::Json::array()}});
                            return (*reads)++ == 0 ? reply : std::move(reply).heldUntil(held);
                        });
    press();
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "entrustsToday") == 2; }));
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    press();
    entry->nextBtnClick();
    world->loop.advance(MVBuyAndSellController::kPlaceDelay);
    read.set_value();
    settle(0);
    // Not listed is no verdict while the service may still be at it.
    EXPECT_EQ(orders(), 1u);
    settle(InFlight::kConfirmAfter);
    EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
    world->server.route("POST", "entrust/createBuy", StubReply::json(kPlaced));
    press();
    settle(1);
    EXPECT_EQ(orders(), 1u);
    // The same order again goes on the person's word.
    answerQuestion(true);
    world->loop.advance(MVBuyAndSellController::kPlaceDelay);
    settle(1);
    EXPECT_EQ(orders(), 2u);
}

// Today's orders read before the order leaves are slow: the waiting
// indicator shows from the password through the read to the order's reply,
// and presses meanwhile send nothing.
TEST_F(OrderInFlightTest, TheWaitingIndicatorShowsFromThePasswordToTheReply) {
    std::promise<void> read, answer;
    world->server.route("GET", "entrustsToday",
                        StubReply::json({{"success", true}, {"data", kit::Json::array()}})
                            .heldUntil(read.get_future().share()));
    world->server.route("POST", "entrust/createBuy", StubReply::json(kPlaced).heldUntil(answer.get_future().share()));
    defaults().set(MVBuyAndSellController::kNeedTradePwdKey, true);
    openBuying();
    world->driver().tap("#nextBtn");
    settle(MVTradePwdAlertView::kShowSeconds);
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    world->driver().type("123456");
    world->loop.advance(MVTradePwdAlertView::kHandOverDelay);
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "entrustsToday") == 1; }));
    for (int second = 0; second < 5; ++second) {
        EXPECT_TRUE(MVWaitingIndicator::isVisible()) << second;
        entry->nextBtnClick();
        world->loop.advance(1);
    }
    EXPECT_EQ(prompts(), 0u);
    EXPECT_EQ(requestsTo("GET", "entrustsToday"), 1u);
    EXPECT_EQ(orders(), 0u);

    read.set_value();
    ASSERT_TRUE(answerUntil([&] { return orders() == 1; }));
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
    answer.set_value();
    settle();
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    world->driver().expect("委托挂单成功");
    EXPECT_EQ(orders(), 1u);
}

// Presses while the password prompt comes up make no second prompt, and none
// stays once it has been answered or closed.
TEST_F(OrderInFlightTest, OnePasswordPromptAtATime) {
    world->server.route("POST", "entrust/createBuy", StubReply::json(kPlaced));
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "answered" : "closed");
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, true);
        openBuying();
        world->driver().tap("#nextBtn");
        world->loop.advance(MVTradePwdAlertView::kShowSeconds / 2);
        // The second click of a double-click lands on the prompt fading in.
        clickNow("#nextBtn");
        entry->nextBtnClick();
        EXPECT_EQ(prompts(), 1u);
        settle(MVTradePwdAlertView::kShowSeconds);
        if (answer) {
            world->driver().type("123456");
            settle(MVTradePwdAlertView::kHandOverDelay);
        } else {
            entry->tradePwdAlertView()->hideAlertView(true);
        }
        settle(1);
        EXPECT_EQ(prompts(), 0u);
        if (answer) world->driver().tap("实盘炒股");
        nav()->popToRootViewControllerAnimated(false);
        settle();
    }
    EXPECT_EQ(orders(), 1u);
}

}  // namespace
