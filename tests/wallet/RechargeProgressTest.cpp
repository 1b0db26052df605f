/*
 * Tests the progress screen that polls `trade/query_order_status` for order R-1 after a recharge
 * is placed. It checks how each order status leads to the result screen, the failure screen or,
 * for a loan, to closing the stack with a `gotoStockCapitalNotification`. `answerPolls` installs a
 * scripted reply sequence and counts the polls, `showProgress` pushes the progress screen onto a
 * freshly presented form, and `finishAndExpectClosed` presses 完成 and checks what was told. Time is
 * driven with `settle`, or with `world->loop.advance` when replies must be held back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "RechargeFixture.h"
#include "kit/ui/ViewController.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/MVMyAccountController.h"
#include "wallet/MVRechargeFailController.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/MVRechargingController.h"

namespace {

using rechargetest::kCode;
using rechargetest::RechargeFixture;
using standin::StubReply;

class RechargeProgressTest : public RechargeFixture {
protected:
    // The screen most recently pushed by `showProgress`; tests read `isPolling` and `loadingView`
    // from it.
    std::shared_ptr<MVRechargingController> recharging;
    std::vector<kit::Json> statuses;
    // Polls answered since the last `answerPolls`; the cases compare exact counts against it.
    std::size_t queries = 0;

    // The service answers the polls with `sequence`, the last answer again and again.
    void answerPolls(std::vector<kit::Json> sequence) {
        statuses = std::move(sequence);
        queries = 0;
        world->server.route("GET", "trade/query_order_status", [this](const standin::LoggedRequest& r) {
            EXPECT_EQ(r.queryValue("orderId"), "R-1");
            // `std::min` clamps the index so that the last answer repeats once the script runs
            // out: with {status(3), status(1)}, poll 0 is pending and poll 1 and every later one
            // are paid. The sequence must not be empty, or `size() - 1` wraps.
            const kit::Json& data = statuses[std::min(queries, statuses.size() - 1)];
            ++queries;
            return StubReply::json({{"success", true}, {"data", data}});
        });
    }
    void showProgress(const std::string& loanId = {}) {
        presentForm(model("100", "50000", "500000"));
        // Sets the amount directly instead of placing an order, so the later screens see 200 on
        // the shared model.
        form->rechargeModel()->buyAmount = "200";
        recharging = std::make_shared<MVRechargingController>();
        recharging->setOrderId("R-1");
        recharging->setLoanId(loanId);
        // Passes the form's own model instance; `APaidOrderShowsTheRechargeJustMade` compares the
        // pointers.
        recharging->setRechargeModel(form->rechargeModel());
        form->navigationController()->pushViewController(recharging, false);
        // `settle(0)` finishes the push without advancing time, so the first poll, due after three
        // seconds, has not gone out yet.
        settle(0);
        // Zeroed after presenting, so only notifications posted from here on are counted.
        refreshAccountCount = 0;
    }
    // Wraps the value untouched, so cases can send numbers, text, null or any other JSON.
    static kit::Json status(kit::Json s) { return {{"trade_status", std::move(s)}}; }
    // "完成" closes the stack; a loan's recharge is told it did not go through
    // (`failed`: the bank refused it).
    void finishAndExpectClosed(const std::string& loan, bool failed = false) {
        world->driver().tapId("finishBtn");
        settle();
        EXPECT_FALSE(stackIsUp());
        std::vector<kit::Json> told;
        // Without a loan nothing is expected; with one, a single `rechargeSucceeded: false`, and
        // with `failed` also `rechargeFailed: true`.
        if (!loan.empty()) told.push_back({{"rechargeSucceeded", false}});
        if (!loan.empty() && failed) told.back()["rechargeFailed"] = true;
        EXPECT_EQ(gotoStockCapital, told);
    }
};

TEST_F(RechargeProgressTest, ShowsThatTheRechargeIsUnderWay) {
    answerPolls({status(3)});
    showProgress();
    for (const char* text : {"正在充值", "新浪支付正在努力为您充值", "充值成功后，Marvolt将以短信的形式通知您", "完成"})
        world->driver().expect(text);
    EXPECT_TRUE(recharging->loadingView()->isAnimating());
}

// Every three seconds while shown; the order's end decides where the recharge goes.
TEST_F(RechargeProgressTest, ThePollsEndInTheResultOrTheFailure) {
    struct Case {
        const char* name;
        std::vector<kit::Json> answers;
        double seconds;
        std::size_t queries;
        const char* screen;
        int refreshAccount;
        const char* notice;
    };
    // Polls go out at 3, 6 and 9 seconds. In "pending twice, then paid", the answers 3, 3, 1 end
    // on the third poll; "not yet" stops at 2.9 seconds, before any poll. In "never ending", each
    // of the eight statuses, an empty object among them, leaves the screen polling, so 24 seconds
    // gives 8 polls.
    const Case cases[] = {
        {"pending twice, then paid", {status(3), status(3), status(1)}, 9, 3, "MVRechargeResultController", 1, ""},
        {"paid as text", {status("6")}, 3, 1, "MVRechargeResultController", 1, ""},
        {"failed", {status(3), status(2)}, 6, 2, "MVRechargeFailController", 0, "充值失败"},
        {"never ending",
         {status(3), status(5), status(0), status(7), status(-1), kit::Json::object(), status(nullptr), status("x")},
         24, 8, "MVRechargingController", 0, ""},
        {"not yet", {status(3)}, 2.9, 0, "MVRechargingController", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerPolls(c.answers);
        showProgress();
        settle(c.seconds);
        EXPECT_EQ(queries, c.queries);
        EXPECT_EQ(world->driver().topScreen(), c.screen);
        // Only whether the account was refreshed is compared, not how many times.
        EXPECT_EQ(refreshAccountCount >= 1, c.refreshAccount >= 1);
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
        }
        // Once ended, no more polls.
        if (std::string(c.screen) != "MVRechargingController") {
            settle(9);
            EXPECT_EQ(queries, c.queries);
        }
        EXPECT_TRUE(gotoStockCapital.empty());
        // Dismissing the form takes the whole stack down with it, the progress screen included,
        // before the next case begins.
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(RechargeProgressTest, APaidOrderShowsTheRechargeJustMade) {
    answerPolls({status(1)});
    showProgress();
    settle(3);
    auto result = world->top<MVRechargeResultController>();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isRechargeType());
    EXPECT_FALSE(result->fromFundDetail());
    EXPECT_EQ(result->rechargeModel(), form->rechargeModel());
    EXPECT_FALSE(result->fundDetailModel());
}

// Part of the money arrived: shown as such, never as the full amount paid.
TEST_F(RechargeProgressTest, APartlyPaidOrderIsShownAsPartlyPaid) {
    // Status 4 with a money field: the result is expected to carry a fund detail built from the
    // reply and the form model's bank and card tail, and no recharge model.
    answerPolls({{{"trade_status", 4}, {"money", "100.20"}}});
    showProgress();
    settle(3);
    auto result = world->top<MVRechargeResultController>();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isRechargeType());
    EXPECT_FALSE(result->rechargeModel());
    ASSERT_TRUE(result->fundDetailModel());
    EXPECT_EQ(result->fundDetailModel()->tradeStatus, "4");
    EXPECT_EQ(result->fundDetailModel()->money, "100.20");
    EXPECT_EQ(result->fundDetailModel()->bankName, "招商银行");
    EXPECT_EQ(result->fundDetailModel()->bankCardTailNumber, "5678");
    EXPECT_GE(refreshAccountCount, 1);
}

// A loan's recharge hands back to the financing screens and closes; only a
// full payment counts as paid, and a partial one says what arrived.
TEST_F(RechargeProgressTest, ALoanRechargeTellsItsOutcomeAndCloses) {
    struct Case {
        const char* name;
        kit::Json answer;
        kit::Json told;
    };
    const Case cases[] = {
        {"paid", status(1), {{"rechargeSucceeded", true}}},
        {"paid too", status(6), {{"rechargeSucceeded", true}}},
        {"partly paid", {{"trade_status", 4}, {"money", "2670.00"}}, {{"rechargeSucceeded", false}, {"arrivedMoney", "2670.00"}}},
        {"partly paid, not said how much", status(4), {{"rechargeSucceeded", false}, {"arrivedMoney", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gotoStockCapital.clear();
        answerPolls({c.answer});
        showProgress("L-9");
        settle(3);
        // The second `settle` lets the dismissal finish before `stackIsUp` is checked.
        settle();  // the stack slides away
        EXPECT_FALSE(stackIsUp());
        ASSERT_EQ(gotoStockCapital.size(), 1u);
        EXPECT_EQ(gotoStockCapital[0], c.told);
        EXPECT_GE(refreshAccountCount, 1);
        settle(9);
        // The end was reached on the first poll, and closing must stop any further polls.
        EXPECT_EQ(queries, 1u);
    }
}

TEST_F(RechargeProgressTest, FinishingLeavesTheOrderToTheService) {
    for (const std::string loan : {"", "L-9"}) {
        SCOPED_TRACE(loan);
        gotoStockCapital.clear();
        answerPolls({status(3)});
        showProgress(loan);
        settle(3);
        finishAndExpectClosed(loan);
        // Finishing while the order is still pending stops the polls, so the count stays at one.
        settle(9);
        EXPECT_EQ(queries, 1u);
    }
}

TEST_F(RechargeProgressTest, PollingRunsOnlyWhileShown) {
    answerPolls({status(3)});
    showProgress();
    settle(6);
    EXPECT_EQ(queries, 2u);
    auto cover = std::make_shared<ZTBaseController>();
    form->navigationController()->pushViewController(cover, false);
    // Thirty seconds covered by another screen, which is ten poll periods, must bring no polls.
    settle(30);
    EXPECT_EQ(queries, 2u);
    form->navigationController()->popViewControllerAnimated(false);
    // Popping back resumes polling, but the next poll comes one period later, not at once.
    settle(0);
    EXPECT_TRUE(recharging->isPolling());
    settle(3);
    EXPECT_EQ(queries, 3u);
}

// A reply that arrives after the screen stopped polling goes nowhere, and two
// replies saying the order ended navigate once.
TEST_F(RechargeProgressTest, LateRepliesAreIgnoredAndTheEndIsActedOnOnce) {
    // The service holds its answers until the test lets them go.
    std::promise<void> release;
    // The route captures `released` by reference, so reassigning it below makes the same handler
    // wait on the second promise.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> asked{0};
    world->server.route("GET", "trade/query_order_status", [&](const standin::LoggedRequest&) {
        ++asked;
        released.wait();
        return StubReply::json({{"success", true}, {"data", status(1)}});
    });
    showProgress();
    // `loop.advance` only moves time, so the poll is sent while its reply stays held until
    // `release` is set.
    world->loop.advance(3);  // the poll is out, its answer held
    // 完成 is pressed before the paid reply lands; that reply must neither navigate nor refresh the
    // account.
    world->driver().tapId("finishBtn");
    release.set_value();
    settle();
    EXPECT_EQ(asked.load(), 1);
    EXPECT_FALSE(stackIsUp());
    EXPECT_EQ(refreshAccountCount, 0);

    std::promise<void> releaseBoth;
    released = releaseBoth.get_future().share();
    asked = 0;
    showProgress();
    world->loop.advance(3);
    // Two periods pass before either reply is let go, so two polls are outstanding together.
    world->loop.advance(3);  // two polls out at once
    releaseBoth.set_value();
    settle(0);
    EXPECT_EQ(asked.load(), 2);
    // Both replies say paid, yet only one result screen is pushed, which gives a depth of three.
    EXPECT_EQ(stackDepth(), 3u);  // form, progress, one result
    EXPECT_EQ(world->driver().topScreen(), "MVRechargeResultController");
}

TEST_F(RechargeProgressTest, TheFailureScreenEndsTheRecharge) {
    for (const std::string loan : {"", "L-9"}) {
        SCOPED_TRACE(loan);
        gotoStockCapital.clear();
        answerPolls({status(2)});
        showProgress(loan);
        settle(3);
        auto fail = world->top<MVRechargeFailController>();
        ASSERT_TRUE(fail);
        EXPECT_EQ(fail->loanId(), loan);
        for (const char* text : {"充值失败", "如有疑问请拨打客服电话 400-000-0000", "完成"}) world->driver().expect(text);
        EXPECT_TRUE(gotoStockCapital.empty());
        // A failure with a loan also carries `rechargeFailed`.
        finishAndExpectClosed(loan, true);
    }
}

// The whole road on the demo service, from my account back to my account with the new balance.
TEST_F(RechargeProgressTest, ARechargeReloadsMyAccount) {
    auto account = std::make_shared<MVMyAccountController>();
    world->show(account);
    settle();
    EXPECT_EQ(account->cell(0, 0)->detailTextLabel()->text(), "1,234.50元");
    world->driver().tapId("recharge");
    settle();
    form = world->top<MVRechargeController>();
    ASSERT_TRUE(form);
    typeAmount("300");
    world->driver().tap("快捷充值");
    settle();
    world->driver().tapId("accessCodeField");
    world->driver().type(kCode);
    world->driver().tapId("confirmBtn");
    settle();
    ASSERT_TRUE(world->top<MVRechargingController>());
    // Counts the account loads taken before the polls, so a later increase shows that the account
    // was reloaded.
    const std::size_t loads = requestsTo("GET", "userIndex");
    settle(9);
    EXPECT_TRUE(world->top<MVRechargeResultController>());
    EXPECT_GT(requestsTo("GET", "userIndex"), loads);
    // The old balance of 1,234.50 plus the 300 just recharged gives 1,534.50.
    EXPECT_EQ(account->cell(0, 0)->detailTextLabel()->text(), "1,534.50元");
}

}  // namespace
