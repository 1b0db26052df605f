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
#include <string>
#include <vector>

#include "RechargeFixture.h"
#include "app/InFlight.h"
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

// The first page of the records, as it stands when asked: a movement of that
// kind and amount made a minute before, another amount made now, and, when
// `made`, this one made now.
standin::StubServer::Handler records(int tradeType, const char* amount, bool made) {
    return [tradeType, amount, made](const standin::LoggedRequest&) {
        const long long now = kit::wallClockMillis();
        auto row = [tradeType](const char* money, long long at) {
            return kit::Json{{"tradeType", tradeType}, {"tradeStatus", 3},   {"confirmStatus", 0}, {"money", money},
                             {"createdAt", at},        {"bankName", "招商银行"}, {"bankCardTailNumber", "5678"}};
        };
        kit::Json rows = kit::Json::array({row(amount, now - 60'000), row("999.00", now)});
        if (made) rows.push_back(row(amount, now));
        return StubReply::json({{"success", true}, {"data", {{"data", rows}, {"hasNext", false}, {"page", 1}}}});
    };
}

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
    void closeScreens() {
        if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
        settle(3);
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
                 t.world->driver().type("100");
                 form->view()->endEditing(true);
                 t.settle(1);
             }
             t.clickAt("nextBtn");
             t.answerPromptIfShown();
             t.settle();
         },
         [](UnknownOutcomeTest& t, bool went) {
             t.world->server.route("GET", "walletRecords", records(2, "100.00", went));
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
                EXPECT_EQ(noticeText(), InFlight::kNotDoneNotice);
                EXPECT_EQ(world->driver().topViewController(), opened);
            }

            // The natural retry a second later.
            world->server.route(road.method, road.path, StubReply::json(road.success));
            settle(1);
            road.press(*this);
            EXPECT_EQ(requestsTo(road.method, road.path), went ? 1u : 2u);
            closeScreens();
        }
    }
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
    world->server.route("GET", "walletRecords", records(2, "100.00", true));
    world->server.route("GET", "trade/query_order_status",
                        StubReply::json({{"success", true}, {"data", {{"trade_status", 3}}}}));
    const std::pair<const char*, InFlight::Check> checks[] = {
        {"the records", WalletTruth::recorded(WalletTruth::kWithdrawal, kit::Decimal::parse("100"), 0)},
        {"the order's status", WalletTruth::orderTaken("R1")},
        {"the recharge entry", WalletTruth::cardBound()},
    };
    for (const auto& [what, check] : checks) {
        SCOPED_TRACE(what);
        MVWaitingIndicator::reset();
        int answers = 0;
        check([&](InFlight::Verdict, const kit::Json&) { ++answers; });
        settle(0);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(MVWaitingIndicator::showCount(), 0);
    }
}

}  // namespace
