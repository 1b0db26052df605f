// A wallet request that got no reply: the records, the order's status or the
// account's next step tell whether it went. Found, it is the success it was
// and a retry sends nothing; not found, the notice says so and a retry sends
// again. A recharge order, which nothing shows until it is paid, is told as
// unknown.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RechargeFixture.h"
#include "support/FailedReplies.h"
#include "support/LateFinish.h"
#include "app/InFlight.h"
#include "app/ModalPresenter.h"
#include "app/PendingRequests.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVWaitingIndicator.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Clock.h"
#include "kit/ui/TextInput.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/MVEnchashmentController.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/MVRechargingController.h"
#include "wallet/WalletTruth.h"

namespace {

using rechargetest::kCode;
using rechargetest::kTradePassword;
using standin::StubReply;

// The wallet records as a service keeps them: newest first, on one page. A
// withdrawal it takes is recorded whether or not its reply is lost, stamped
// by the service's clock, `behindMillis` behind this machine's, and to the
// whole second when `wholeSeconds`. It already holds a withdrawal of the
// same sum made twenty seconds before.
struct WithdrawalDesk {
    static constexpr const char* kSum = "100.55";

    std::mutex mutex;
    kit::Json rows = kit::Json::array();
    long long behindMillis = 2'000;
    bool wholeSeconds = false;
    bool takes = true;            // a withdrawal sent is taken
    bool losesReply = true;       // and its reply is lost
    std::optional<StubReply> recordsFail;  // the records are answered so instead

    // The service's stamp `ago` milliseconds before now.
    long long stamp(long long ago = 0) const {
        const long long at = kit::wallClockMillis() - behindMillis - ago;
        return wholeSeconds ? at / 1000 * 1000 : at;
    }
    static kit::Json row(const std::string& money, long long at) {
        return {{"tradeType", 2}, {"tradeStatus", 0}, {"confirmStatus", 0}, {"money", money},
                {"createdAt", at}, {"bankName", "招商银行"}, {"bankCardTailNumber", "5678"}};
    }
    template <typename T>
    void set(T WithdrawalDesk::*member, T value) {
        std::lock_guard lock(mutex);
        this->*member = std::move(value);
    }
    static std::shared_ptr<WithdrawalDesk> serve(standin::StubServer& server, long long behindMillis = 2'000,
                                                 bool wholeSeconds = false) {
        auto desk = std::make_shared<WithdrawalDesk>();
        desk->behindMillis = behindMillis;
        desk->wholeSeconds = wholeSeconds;
        desk->rows.push_back(row(kSum, desk->stamp(20'000)));
        desk->rows.push_back(row("999.00", desk->stamp(40'000)));
        server.route("GET", "walletRecords", [desk](const standin::LoggedRequest&) {
            std::lock_guard lock(desk->mutex);
            if (desk->recordsFail) return *desk->recordsFail;
            return StubReply::json(
                {{"success", true}, {"data", {{"data", desk->rows}, {"hasNext", false}, {"page", 1}}}});
        });
        server.route("POST", "trade/withdraw", [desk](const standin::LoggedRequest& r) {
            std::lock_guard lock(desk->mutex);
            if (desk->takes) desk->rows.insert(desk->rows.begin(), row(r.formValue("amount"), desk->stamp()));
            if (desk->losesReply) return StubReply::dropped();
            return StubReply::json({{"success", true}, {"message", "提现申请已提交"}});
        });
        return desk;
    }
};

class UnknownOutcomeTest;

// A request of a wallet screen, and what tells whether it went.
struct Road {
    const char* what;
    const char* method;
    const char* path;
    kit::Json success;  // what the service answers a retry
    std::function<void(UnknownOutcomeTest&)> open;
    // The press, and what the screen asks on the way (the trade password).
    std::function<void(UnknownOutcomeTest&)> press;
    // Serves what tells whether the request went; routed once it has been sent.
    std::function<void(UnknownOutcomeTest&, bool went)> truth;
    const char* successScreen;
};

class UnknownOutcomeTest : public rechargetest::RechargeFixture {
protected:
    // A click where the view with that identifier was when the screen opened.
    void clickAt(const std::string& id) { world->driver().tapAt(points_.at(id)); }
    void remember(const std::string& id) {
        auto v = world->driver().findId(id);
        ASSERT_TRUE(v) << id;
        points_[id] = world->driver().centerOf(*v);
    }
    // The trade password, when the prompt asks for it.
    void answerPromptIfShown() {
        settle(MVTradePwdAlertView::kShowSeconds);
        if (world->driver().findClass("MVTradePwdAlertView").empty()) return;
        ASSERT_TRUE(kit::textinput::type(kTradePassword));
        settle(MVTradePwdAlertView::kHandOverDelay + 0.5);
    }
    // The question before the same terms go again, answered; going on, what
    // the press asks on the way.
    void answerTheQuestion(bool goOn) {
        ASSERT_FALSE(questionText().empty());
        answerQuestion(goOn);
        if (goOn) answerPromptIfShown();
        settle();
    }
    void closeScreens() {
        if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
        settle(3);
        world->forgetUnsettled();
    }
    std::vector<Road> roads();

private:
    std::map<std::string, kit::Point> points_;
};

std::vector<Road> UnknownOutcomeTest::roads() {
    return {
        {"a recharge confirmation", "POST", "trade/verify_recharge",
         {{"success", true}, {"data", {{"order_id", "R1"}}}},
         [](UnknownOutcomeTest& t) {
             t.presentDemoForm();
             t.order("200");
             t.world->driver().tapId("accessCodeField");
             t.world->driver().type(kCode);
             t.remember("confirmBtn");
         },
         [](UnknownOutcomeTest& t) {
             t.clickAt("confirmBtn");
             t.settle();
         },
         // Taken and still in progress counts as taken; an order still waiting for its payment does not.
         [](UnknownOutcomeTest& t, bool went) {
             t.world->server.route("GET", "trade/query_order_status",
                                   StubReply::json({{"success", true}, {"data", {{"trade_status", went ? 3 : 0}}}}));
         },
         "MVRechargingController"},
        {"a withdrawal", "POST", "trade/withdraw", {{"success", true}, {"message", "提现申请已提交"}},
         [](UnknownOutcomeTest& t) {
             CompletionChain::presentInNewStack(*t.root, std::make_shared<MVEnchashmentController>());
             t.settle();
             t.remember("nextBtn");
         },
         // The form starts afresh after a withdrawal that did not go: the amount is typed again.
         [](UnknownOutcomeTest& t) {
             auto form = t.world->top<MVEnchashmentController>();
             if (form && form->amountField()->text().empty()) {
                 t.world->driver().tapId("amountField");
                 t.world->driver().type(WithdrawalDesk::kSum);
                 form->view()->endEditing(true);
                 t.settle(1);
             }
             t.clickAt("nextBtn");
             t.answerPromptIfShown();
             t.settle();
         },
         [](UnknownOutcomeTest& t, bool went) {
             WithdrawalDesk::serve(t.world->server)->set(&WithdrawalDesk::takes, went);
         },
         "MVRechargeResultController"},
        {"a card binding", "POST", "user/verify_bind", {{"success", true}, {"next_step", 6}},
         [](UnknownOutcomeTest& t) {
             t.world->server.route(
                 "POST", "user/bind_card",
                 StubReply::json({{"success", true}, {"data", {{"order_id", "B1"}, {"cell", "13900000009"}}}}));
             auto screen = std::make_shared<MVBindingCardController>();
             CompletionChain::presentInNewStack(*t.root, screen);
             t.settle();
             MVBankInfoModel bank;
             bank.bankName = bank.channelName = "招商银行";
             bank.channelCode = "CMB";
             MVCityInfoModel city;
             city.name = "杭州市";
             city.provinceName = "浙江省";
             screen->chooseBankInfo(bank, 3);
             screen->chooseCityInfo(city, kit::IndexPath(0, 1));
             screen->bankCardField()->setText("6225880112345678");
             screen->smsCell()->inputTextField()->setText("13900000009");
             screen->smsCell()->sendCode();
             t.settle(0);
             screen->inputWithImgCell()->inputTextField()->setText("246810");
             t.remember("bindingNext");
         },
         [](UnknownOutcomeTest& t) {
             t.clickAt("bindingNext");
             t.settle();
         },
         // Bound, the account lacks nothing and the chain goes on to the recharge form.
         [](UnknownOutcomeTest& t, bool went) {
             kit::Json entry = {{"success", true}, {"data", {{"amount", "1234.50"}, {"bankName", "招商银行"}}}};
             entry["next_step"] = went ? 6 : 5;
             t.world->server.route("GET", "trade/recharge", StubReply::json(entry));
         },
         "MVRechargeController"},
    };
}

TEST_F(UnknownOutcomeTest, AWalletRequestWithoutAReplyIsSettledByWhatTheServiceHolds) {
    for (const Road& road : roads()) {
        for (const bool went : {true, false}) {
            SCOPED_TRACE(std::string(road.what) + (went ? ", went" : ", did not go"));
            world->server.clearLog();
            world->server.route(road.method, road.path, StubReply::dropped());
            road.open(*this);
            const auto opened = world->driver().topViewController();
            road.truth(*this, went);
            road.press(*this);
            ASSERT_EQ(requestsTo(road.method, road.path), 1u);
            if (went) {
                world->driver().expectScreen(road.successScreen);
            } else {
                // Not found is no verdict while the service may still be at it.
                EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
                settle(InFlight::kConfirmAfter);
                EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
                EXPECT_EQ(world->driver().topViewController(), opened);
            }

            // The natural retry a second later: the same terms again go only on
            // the person's word, who is told what is known of the first.
            world->server.route(road.method, road.path, StubReply::json(road.success));
            settle(1);
            road.press(*this);
            if (!went) {
                EXPECT_NE(questionText().find("暂未查到，可能仍在处理，确定再"), std::string::npos) << questionText();
                answerTheQuestion(true);
            }
            EXPECT_EQ(requestsTo(road.method, road.path), went ? 1u : 2u);
            closeScreens();
        }
    }
}

class WithdrawalOutcomeTest : public UnknownOutcomeTest {
protected:
    std::shared_ptr<MVEnchashmentController> form;

    void open() {
        form = std::make_shared<MVEnchashmentController>();
        CompletionChain::presentInNewStack(*world->driver().topViewController(), form);
        settle();
        remember("nextBtn");
    }
    // The withdrawal of `sum` the service carries out now, its reply long lost.
    static void finish(WithdrawalDesk& desk, const char* sum = WithdrawalDesk::kSum) {
        std::lock_guard lock(desk.mutex);
        desk.rows.insert(desk.rows.begin(), WithdrawalDesk::row(sum, desk.stamp()));
    }
    // A withdrawal of the sum the service has not taken (yet), its reply lost.
    std::shared_ptr<WithdrawalDesk> sendOneThatIsLost() {
        auto desk = WithdrawalDesk::serve(world->server);
        desk->set(&WithdrawalDesk::takes, false);
        open();
        press();
        return desk;
    }
    // The service takes the next withdrawal and answers it: a press of the
    // same sum makes the second, once the person says so.
    void pressANewOne(WithdrawalDesk& desk) {
        desk.set(&WithdrawalDesk::takes, true);
        desk.set(&WithdrawalDesk::losesReply, false);
        settle(4);
        press();
        EXPECT_EQ(withdrawals(), 1u);
        // Enter is never the yes: it answers 取消, and the next press asks again.
        settle(ModalPresenter::clickableAfter());
        world->driver().pressReturn();
        settle(ModalPresenter::kFadeOutSeconds + 1);
        EXPECT_TRUE(questionText().empty());
        EXPECT_EQ(withdrawals(), 1u);
        press();
        EXPECT_NE(questionText().find("确定再提现100.55元？"), std::string::npos) << questionText();
        answerTheQuestion(true);
        EXPECT_EQ(withdrawals(), 2u);
        world->driver().expectScreen("MVRechargeResultController");
    }
    // The app ends and starts again on the same data folder, signed in; what
    // its start says is still on screen.
    void relaunch() {
        form.reset();
        world->quit();
        world->launch();
        settle(1);
    }
    // The sum typed when the field is empty, 立即提现, the trade password.
    void press() {
        if (form->amountField()->text().empty()) {
            world->driver().tapId("amountField");
            world->driver().type(WithdrawalDesk::kSum);
            form->view()->endEditing(true);
            settle(1);
        }
        clickAt("nextBtn");
        answerPromptIfShown();
        settle();
    }
    std::size_t withdrawals() const { return requestsTo("POST", "trade/withdraw"); }
    std::size_t recordReads() const { return requestsTo("GET", "walletRecords"); }
    void TearDown() override {
        form.reset();
        UnknownOutcomeTest::TearDown();
    }
};

// However the service stamps a withdrawal it took (behind this machine's
// clock, however far, to the whole second), the records read after a lost
// reply find it: the success it was, and no second withdrawal.
TEST_F(WithdrawalOutcomeTest, AWithdrawalIsFoundInTheRecordsHoweverTheServiceStampsIt) {
    struct Case {
        const char* what;
        long long behindMillis;
        bool wholeSeconds;
    };
    const Case cases[] = {
        {"half a second behind", 500, false},
        {"two seconds behind", 2'000, false},
        {"to the whole second", 0, true},
        {"fifty seconds behind, to the whole second", 50'000, true},
        // This machine's clock may run ahead of the service's by any amount.
        {"seventy seconds behind", 70'000, true},
        {"ten minutes behind", 600'000, true},
        {"eight hours behind", 8 * 3600'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.clearLog();
        WithdrawalDesk::serve(world->server, c.behindMillis, c.wholeSeconds);
        open();
        press();
        ASSERT_EQ(withdrawals(), 1u);
        EXPECT_EQ(recordReads(), 2u);  // just before it, and after its reply was lost
        world->driver().expectScreen("MVRechargeResultController");
        EXPECT_EQ(world->server.requestsTo("POST", "trade/withdraw")[0].param("amount"), WithdrawalDesk::kSum);
        settle(4);
        EXPECT_EQ(withdrawals(), 1u);
        closeScreens();
    }
}

// A service that finishes a withdrawal only after its time-out has ended the
// request: not found at once is no verdict. Found by the reading some seconds
// later or by a press meanwhile, it is the success it was; found by the press
// after that reading said it was not done, it is told by name and the press
// sends nothing; one withdrawal in all.
TEST_F(WithdrawalOutcomeTest, AWithdrawalTheServiceFinishesAfterTheTimeOutIsMadeOnce) {
    const apptest::ShortTimeout shortTimeout;
    for (const auto& [when, what] : apptest::lateFinishes()) {
        SCOPED_TRACE(what);
        world->server.clearLog();
        auto desk = WithdrawalDesk::serve(world->server);
        std::promise<void> late;
        world->server.route("POST", "trade/withdraw",
                            StubReply::json({{"success", true}}).heldUntil(late.get_future().share()));
        const auto finish = [&] {
            std::lock_guard lock(desk->mutex);
            desk->rows.insert(desk->rows.begin(), WithdrawalDesk::row(WithdrawalDesk::kSum, desk->stamp()));
        };
        open();
        press();
        ASSERT_EQ(withdrawals(), 1u);
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        world->driver().expectNot("提现详情");
        EXPECT_EQ(world->driver().topViewController(), form);
        apptest::playLateFinish(*world, when, finish, [this] { press(); }, 4);
        if (apptest::shownAsItsOwn(when)) {
            world->driver().expectScreen("MVRechargeResultController");
        } else {
            EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
            EXPECT_EQ(world->driver().topViewController(), form);
        }
        settle(InFlight::kConfirmAfter);
        EXPECT_EQ(withdrawals(), 1u);
        late.set_value();
        closeScreens();
    }
}

// A withdrawal of the same sum listed just before the press is never taken
// for it, however close its stamp: the press did not go, and may be made again.
TEST_F(WithdrawalOutcomeTest, AnEarlierWithdrawalOfTheSameSumIsNeverTakenForThisOne) {
    auto desk = WithdrawalDesk::serve(world->server, 2'000, true);
    desk->set(&WithdrawalDesk::takes, false);
    open();
    press();
    settle(InFlight::kConfirmAfter);
    ASSERT_EQ(withdrawals(), 1u);
    EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
    EXPECT_EQ(world->driver().topViewController(), form);

    pressANewOne(*desk);
}

// A withdrawal whose reply was lost is the account's, not the form's: closed
// and opened again, or after the app ended and started again, the next
// withdrawal looks for it first. Found, it is told by name (a relaunch tells
// it at once), the figures are read again and that press sends nothing; the
// press after it is a new withdrawal.
TEST_F(WithdrawalOutcomeTest, AWithdrawalLeftUnknownIsFoundWhereverThePersonGoesOn) {
    struct Case {
        const char* what;
        bool relaunches;
    };
    for (const Case& c : {Case{"the form closed and opened again", false}, Case{"the app started again", true}}) {
        SCOPED_TRACE(c.what);
        world->server.clearLog();
        auto desk = sendOneThatIsLost();
        ASSERT_EQ(withdrawals(), 1u);
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        // The service carries it out after all.
        finish(*desk);
        if (c.relaunches) {
            relaunch();
            EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
            desk->set(&WithdrawalDesk::takes, true);
            desk->set(&WithdrawalDesk::losesReply, false);
            settle(4);
        } else {
            root->dismissViewControllerAnimated(false);
            settle(1);
        }
        open();
        press();
        settle(1);
        if (!c.relaunches) EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
        // Told at the start, the same sum again goes on the person's word.
        if (c.relaunches) {
            EXPECT_EQ(withdrawals(), 1u);
            EXPECT_EQ(questionText(), "上一笔提现100.55元已提交，确定再提现100.55元？");
            answerTheQuestion(true);
        }
        EXPECT_EQ(withdrawals(), c.relaunches ? 2u : 1u);
        if (c.relaunches) {
            world->driver().expectScreen("MVRechargeResultController");
        } else {
            EXPECT_EQ(world->driver().topViewController(), form);
            // Told, the next press is a new withdrawal.
            pressANewOne(*desk);
        }
        closeScreens();
    }
}

// A withdrawal still out is the account's from the moment it leaves: its form
// closed while the service is at it and opened again, the same withdrawal
// pressed sends nothing and says so; once its reply has come, the next press
// is a new withdrawal, unasked.
TEST_F(WithdrawalOutcomeTest, AWithdrawalStillOutHoldsTheNextFormUntilItIsAnswered) {
    auto desk = WithdrawalDesk::serve(world->server);
    desk->set(&WithdrawalDesk::losesReply, false);
    open();
    std::promise<void> answer;
    world->server.route("POST", "trade/withdraw",
                        StubReply::json({{"success", true}}).heldUntil(answer.get_future().share()));
    world->driver().tapId("amountField");
    world->driver().type(WithdrawalDesk::kSum);
    form->view()->endEditing(true);
    world->loop.advance(1);
    clickAt("nextBtn");
    world->loop.advance(MVTradePwdAlertView::kShowSeconds);
    ASSERT_TRUE(kit::textinput::type(kTradePassword));
    world->loop.advance(MVTradePwdAlertView::kHandOverDelay + 0.5);
    ASSERT_TRUE(answerUntil([&] { return withdrawals() == 1; }));

    // ✕ while it is out, and 提现 again.
    root->dismissViewControllerAnimated(false);
    world->loop.advance(1);
    form = std::make_shared<MVEnchashmentController>();
    CompletionChain::presentInNewStack(*root, form);
    ASSERT_TRUE(answerUntil([&] { return form->withdrawModel().has_value(); }));
    world->loop.advance(1);
    form->amountField()->setText(WithdrawalDesk::kSum);
    form->nextBtnClick();
    world->loop.runDue();
    EXPECT_EQ(noticeText(), "上一笔提现100.55元正在处理，请稍候");
    EXPECT_TRUE(world->driver().findClass("MVTradePwdAlertView").empty());
    EXPECT_TRUE(questionText().empty());

    // Its answer, over the new form, says what it answers.
    answer.set_value();
    settle(1);
    EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
    settle(3);
    remember("nextBtn");
    // Told away from its form, the same sum again goes on the person's word.
    press();
    EXPECT_EQ(questionText(), "上一笔提现100.55元已提交，确定再提现100.55元？");
    EXPECT_EQ(withdrawals(), 1u);
    answerTheQuestion(true);
    EXPECT_EQ(withdrawals(), 2u);
    world->driver().expectScreen("MVRechargeResultController");
}

// Started again before the service has carried it out: the launch does not
// find it yet, a withdrawal meanwhile waits and says so, and the look ten
// seconds after the loss tells it by name, wherever the person is.
TEST_F(WithdrawalOutcomeTest, AWithdrawalTheServiceFinishesAfterARelaunchIsToldThen) {
    auto desk = sendOneThatIsLost();
    ASSERT_EQ(withdrawals(), 1u);
    relaunch();
    EXPECT_TRUE(notices().empty());
    open();
    press();
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    EXPECT_EQ(withdrawals(), 1u);
    finish(*desk);
    form->dismissViewControllerAnimated(false);
    // The launch counts the ten seconds from the loss, by this machine's calendar clock.
    bool told = false;
    for (int second = 0; second <= InFlight::kConfirmAfter && !told; ++second) {
        settle(1);
        told = noticeText() == "上一笔提现100.55元已提交";
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(withdrawals(), 1u);
}

// Found done while the fee help covers the form: told all the same, and the
// form shows what may be withdrawn now; back on it, a press is a new withdrawal.
TEST_F(WithdrawalOutcomeTest, AWithdrawalFoundWhileTheFormIsCoveredIsToldAllTheSame) {
    auto desk = sendOneThatIsLost();
    ASSERT_EQ(withdrawals(), 1u);
    form->aboutFees();
    settle(1);
    ASSERT_NE(world->driver().topViewController(), form);
    const std::size_t infos = requestsTo("GET", "trade/show_withdraw");
    finish(*desk);
    settle(InFlight::kConfirmAfter);
    EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
    EXPECT_GT(requestsTo("GET", "trade/show_withdraw"), infos);
    world->driver().expectNot("提现详情");

    form->navigationController()->popViewControllerAnimated(false);
    pressANewOne(*desk);
}

// Said not done, and carried out a moment after: the account keeps looking
// for it, and tells it by name once found, wherever the person is; a
// withdrawal of another sum pressed meanwhile is told of it and not sent, and
// the press after that sends it.
TEST_F(WithdrawalOutcomeTest, AWithdrawalFoundAfterItWasSaidNotDoneIsToldAndTakesNoOtherForItself) {
    struct Case {
        const char* what;
        bool pressesAnotherSum;
    };
    for (const Case& c : {Case{"nobody presses", false}, Case{"another sum pressed", true}}) {
        SCOPED_TRACE(c.what);
        world->server.clearLog();
        auto desk = sendOneThatIsLost();
        settle(InFlight::kConfirmAfter);
        ASSERT_EQ(noticeText(), InFlight::kNotFoundNotice);
        settle(1);
        finish(*desk);
        if (c.pressesAnotherSum) {
            form->amountField()->setText("100.66");
            settle(1);
            press();
            settle(1);
            EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
            EXPECT_EQ(withdrawals(), 1u);
            desk->set(&WithdrawalDesk::takes, true);
            desk->set(&WithdrawalDesk::losesReply, false);
            settle(4);
            form->amountField()->setText("100.66");
            press();
            ASSERT_EQ(withdrawals(), 2u);
            EXPECT_EQ(world->server.requestsTo("POST", "trade/withdraw")[1].param("amount"), "100.66");
        } else {
            // Gone from the form; the account looks again within the minute.
            root->dismissViewControllerAnimated(false);
            settle(PendingRequests::kLookEvery);
            EXPECT_EQ(noticeText(), "上一笔提现100.55元已提交");
            EXPECT_EQ(withdrawals(), 1u);
        }
        closeScreens();
    }
}

// Records that cannot be read just before the press, or a page without its
// list: nothing is sent (its outcome could not be told, were its reply lost),
// the form says the withdrawal did not leave, and the next press reads them again.
TEST_F(WithdrawalOutcomeTest, NoWithdrawalLeavesBeforeTheRecordsAreRead) {
    std::vector<std::pair<std::string, StubReply>> cases;
    for (const auto& failure : apptest::failedReplies()) cases.emplace_back(failure.what, failure.reply);
    for (const auto& [what, data] : std::vector<std::pair<const char*, kit::Json>>{
             {"no page", nullptr}, {"no list", kit::Json::object()}, {"a null list", {{"data", nullptr}}},
             {"a list that is none", {{"data", {{"id", 1}}}}}}) {
        kit::Json reply = {{"success", true}};
        if (!data.is_null()) reply["data"] = data;
        cases.emplace_back(what, StubReply::json(reply));
    }
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        world->server.clearLog();
        auto desk = WithdrawalDesk::serve(world->server);
        desk->set(&WithdrawalDesk::recordsFail, std::optional<StubReply>(reply));
        desk->set(&WithdrawalDesk::losesReply, false);
        open();
        press();
        EXPECT_EQ(withdrawals(), 0u);
        const std::size_t reads = recordReads();
        EXPECT_GE(reads, 1u);
        EXPECT_EQ(noticeText(), MVEnchashmentController::kNotSentNotice);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(world->driver().topViewController(), form);

        desk->set(&WithdrawalDesk::recordsFail, std::optional<StubReply>());
        settle(4);
        press();
        EXPECT_GT(recordReads(), reads);
        EXPECT_EQ(withdrawals(), 1u);
        world->driver().expectScreen("MVRechargeResultController");
        closeScreens();
    }
}

// A withdrawal whose reply is lost, and records read afterwards answered as a
// success without their list: they tell nothing, so the outcome stays
// unknown (no 提现详情, no leave to send again), and a press reads again.
TEST_F(WithdrawalOutcomeTest, RecordsWithoutTheirListLeaveALostWithdrawalUnknown) {
    auto desk = WithdrawalDesk::serve(world->server, 2'000, true);
    desk->set(&WithdrawalDesk::takes, false);
    // Read just before the withdrawal, the page answers; after its reply was lost, without its list.
    world->server.route("GET", "walletRecords", [desk, reads = std::make_shared<int>(0)](const standin::LoggedRequest&) {
        std::lock_guard lock(desk->mutex);
        if (++*reads == 1) return StubReply::json({{"success", true}, {"data", {{"data", desk->rows}}}});
        return StubReply::json({{"success", true}, {"data", {{"hasNext", false}}}});
    });
    open();
    press();
    ASSERT_EQ(withdrawals(), 1u);
    EXPECT_EQ(recordReads(), 2u);
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    world->driver().expectNot("提现详情");
    EXPECT_EQ(world->driver().topViewController(), form);
    settle(4);
    press();
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    EXPECT_EQ(withdrawals(), 1u);
    EXPECT_EQ(recordReads(), 3u);
}

// A recharge order whose reply is lost may have been made, but nothing the
// service offers shows an order waiting for its code, and no money moves
// before the code: the form says so in its own words, reads nothing, and
// sends again at the next press, whichever way the reply was lost.
TEST_F(UnknownOutcomeTest, ARechargeOrderWithoutAReplyIsToldAsUnknownAndMaySendAgain) {
    struct Case {
        const char* what;
        StubReply reply;
    };
    const Case cases[] = {
        {"dropped", StubReply::dropped()},
        {"server error", StubReply::text("oops", "text/plain", 502)},
        {"broken body", StubReply::brokenJson()},
        {"timed out", StubReply::endless()},
    };
    ZTHTTPClient::setTimeoutSeconds(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.clearLog();
        world->server.route("POST", "trade/recharge", c.reply);
        presentDemoForm();
        typeAmount("200");
        const auto opened = world->driver().topViewController();
        world->driver().tap("快捷充值");
        ASSERT_TRUE(answerUntil([&] { return noticeText() == MVRechargeController::kOrderUnknownNotice; }));
        settle(0);
        EXPECT_EQ(requestsTo("POST", "trade/recharge"), 1u);
        EXPECT_EQ(requestsTo("GET", "walletRecords"), 0u);
        EXPECT_EQ(world->driver().topViewController(), opened);

        // Started again knowing a second order may be made: it is.
        world->server.route("POST", "trade/recharge", StubReply::json({{"success", true},
                                                                      {"data", {{"order_id", "R9"}, {"needVerifyPassword", false}}}}));
        settle(4);
        world->driver().tap("快捷充值");
        settle();
        EXPECT_EQ(requestsTo("POST", "trade/recharge"), 2u);
        world->driver().expectScreen("MVConformPaymentController");
        closeScreens();
    }
    ZTHTTPClient::setTimeoutSeconds(0);
}

// What tells the truth is read as the other readers read: no waiting
// indicator flashes over the screen.
TEST_F(UnknownOutcomeTest, TheWalletTruthIsReadWithoutTheWaitingIndicator) {
    WithdrawalDesk::serve(world->server);
    world->server.route("GET", "trade/query_order_status",
                        StubReply::json({{"success", true}, {"data", {{"trade_status", 3}}}}));
    const std::pair<const char*, PendingRequests::Request> requests[] = {
        {"the records", WalletTruth::withdrawal(kit::Decimal::parse(WithdrawalDesk::kSum), kit::Json::array())},
        {"the order's status", WalletTruth::rechargeConfirmation("R1", "200")},
        {"the recharge entry", WalletTruth::cardBinding()},
    };
    for (const auto& [what, request] : requests) {
        SCOPED_TRACE(what);
        MVWaitingIndicator::reset();
        const std::size_t before = world->server.requestCount();
        PendingRequests::road(request.road)->read(request.terms);
        settle(0);
        EXPECT_EQ(world->server.requestCount(), before + 1);
        EXPECT_EQ(MVWaitingIndicator::showCount(), 0);
    }
}

}  // namespace
