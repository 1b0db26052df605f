#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "RechargeFixture.h"
#include "app/InFlight.h"
#include "app/MVTradePwdAlertView.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextInput.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/MVRechargingController.h"

namespace {

using rechargetest::kCell;
using rechargetest::kCode;
using rechargetest::kTradePassword;
using rechargetest::RechargeFixture;
using standin::StubReply;

class RechargeConfirmTest : public RechargeFixture {
protected:
    std::shared_ptr<MVConformPaymentController> confirm;

    // Through the form on the demo service to the confirmation of `amount`.
    void orderOnDemo(const std::string& amount) {
        presentDemoForm();
        order(amount);
        confirm = world->top<MVConformPaymentController>();
        ASSERT_TRUE(confirm);
    }
    // The confirmation alone, for replies the demo service does not give.
    void showConfirmation(const std::string& orderId, const std::string& needVerifyPassword) {
        presentForm(model("100", "50000", "500000"));
        confirm = std::make_shared<MVConformPaymentController>();
        confirm->setOrderId(orderId);
        confirm->setNeedVerifyPassword(needVerifyPassword);
        auto m = form->rechargeModel();
        m->buyAmount = "200";
        confirm->setRechargeModel(m);
        form->navigationController()->pushViewController(confirm, false);
        settle();
    }
    void typeCode(const std::string& code) {
        world->driver().tapId("accessCodeField");
        world->driver().type(code);
    }
    void confirmNow() {
        world->driver().tapId("confirmBtn");
        settle();
    }
    std::shared_ptr<MVTradePwdAlertView> prompt() const { return confirm->tradePwdAlertView(); }
    // Types six digits into the prompt and waits for the hand-over.
    void answerPrompt(const std::string& digits) {
        ASSERT_TRUE(prompt());
        settle(MVTradePwdAlertView::kShowSeconds);
        ASSERT_TRUE(kit::textinput::type(digits));
        settle(MVTradePwdAlertView::kHandOverDelay + 0.5);
    }
};

TEST_F(RechargeConfirmTest, ShowsTheCardAndTheWholePhoneNumber) {
    orderOnDemo("200");
    world->driver().expect("确认付款");
    EXPECT_EQ(confirm->cardCell()->detailTextLabel()->text(), "招商银行 尾号5678");
    EXPECT_EQ(confirm->smsCell()->inputTextField()->text(), kCell);
    EXPECT_FALSE(confirm->smsCell()->inputTextField()->isUserInteractionEnabled());
    // The order has just sent the code: the resend waits first.
    EXPECT_TRUE(confirm->smsCell()->timer().isPending());
}

TEST_F(RechargeConfirmTest, TheCodeAloneConfirmsAnOrderThatAsksNoPassword) {
    orderOnDemo("200");
    // The button takes touches from the first keystroke on.
    typeCode("1");
    world->driver().backspace();
    confirmNow();
    EXPECT_EQ(noticeText(), "手机验证码格式不正确，请重新输入");
    EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), 0u);

    typeCode(kCode);
    confirmNow();
    EXPECT_FALSE(prompt());
    const auto sent = last("POST", "trade/verify_recharge");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("code"), kCode);
    EXPECT_EQ(sent->param("orderId"), confirm->orderId());
    EXPECT_EQ(sent->formValue("tradePassword"), "");
    auto recharging = world->top<MVRechargingController>();
    ASSERT_TRUE(recharging);
    EXPECT_EQ(recharging->orderId(), confirm->orderId());
    EXPECT_EQ(recharging->rechargeModel(), confirm->rechargeModel());
}

// Enter confirms the payment; Enter again while 正在充值 slides in or before
// its 完成 has rested a double click's interval (0.45, 0.65 and 0.83 s after
// the first) finishes nothing: the user sees the recharge under way. Nor
// does one once it has (0.85 s), the same hand's, each sooner than the
// slowest double click after the one before; after a pause, Enter is 完成 as
// a click on it would be.
TEST_F(RechargeConfirmTest, ASecondEnterSoonAfterConfirmingLeavesTheProgressShown) {
    orderOnDemo("200");
    typeCode(kCode);
    settle(kit::Keyboard::kAnimationDuration);
    world->driver().pressReturn();
    settle(0);
    EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), 1u);
    ASSERT_TRUE(world->top<MVRechargingController>());
    // 完成 rests a double click's interval from the end of the slide: 0.85 s.
    const double rested = kit::NavigationController::kTransitionDuration + kit::ViewController::kDoubleClickInterval;
    for (const double gap : {0.45, 0.2, rested - 0.65 - 0.02, 0.02}) {
        world->driver().advance(gap);
        world->driver().pressReturn();
        // 完成 would close the stack: nothing slides away.
        EXPECT_FALSE(kit::ViewController::modalTransitionRunning());
        EXPECT_TRUE(world->top<MVRechargingController>());
    }
    world->driver().advance(kit::View::kSlowestDoubleClick);
    world->driver().pressReturn();
    settle();
    EXPECT_EQ(stackDepth(), 0u);
    EXPECT_EQ(world->driver().topViewController(), root);
}

// How the order reply's "needVerifyPassword" text reads.
TEST_F(RechargeConfirmTest, ThePasswordIsAskedWhenTheOrderSaysSo) {
    struct Case {
        const char* need;
        bool asks;
    };
    const Case cases[] = {{"1", true},     {"true", true},  {"YES", true},  {" 007", true}, {"0", false},
                          {"false", false}, {"", false},     {"(null)", false}, {"no", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        showConfirmation("R-1", c.need);
        typeCode(kCode);
        const std::size_t before = requestsTo("POST", "trade/verify_recharge");
        confirmNow();
        EXPECT_EQ(static_cast<bool>(prompt()), c.asks);
        EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), before + (c.asks ? 0 : 1));
        if (auto p = prompt()) p->removeTheView();
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// A large order asks for the trade password; a wrong one is refused with 12002
// and a fresh, empty prompt asks again for the same order and code.
TEST_F(RechargeConfirmTest, AWrongPasswordAsksAgainWithAFreshPrompt) {
    orderOnDemo("5000");
    EXPECT_EQ(confirm->needVerifyPassword(), "1");
    const std::string orderId = confirm->orderId();
    typeCode(kCode);
    confirmNow();
    auto first = prompt();
    ASSERT_TRUE(first);
    first.reset();
    answerPrompt("111111");
    EXPECT_EQ(last("POST", "trade/verify_recharge")->param("tradePassword"), "111111");
    EXPECT_FALSE(confirm->holdsTradePassword());
    EXPECT_EQ(noticeText(), "交易密码错误，请重新输入");
    auto second = prompt();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->selectedCount(), 0);
    second.reset();

    answerPrompt(kTradePassword);
    const auto sent = last("POST", "trade/verify_recharge");
    EXPECT_EQ(sent->param("tradePassword"), kTradePassword);
    EXPECT_EQ(sent->param("orderId"), orderId);
    EXPECT_EQ(sent->param("code"), kCode);
    EXPECT_FALSE(confirm->holdsTradePassword());
    EXPECT_TRUE(world->top<MVRechargingController>());
}

// A double-click on "确认支付" makes one prompt (the second click lands on
// the prompt fading in), and none stays once it has been answered.
TEST_F(RechargeConfirmTest, ADoubleClickMakesOnePrompt) {
    orderOnDemo("5000");
    typeCode(kCode);
    world->driver().tapId("confirmBtn");
    settle(MVTradePwdAlertView::kShowSeconds / 2);
    clickNow("#confirmBtn");
    confirm->nextBtnClick();
    EXPECT_EQ(world->driver().findClass("MVTradePwdAlertView").size(), 1u);
    answerPrompt(kTradePassword);
    settle(1);
    EXPECT_TRUE(world->driver().findClass("MVTradePwdAlertView").empty());
    EXPECT_EQ(world->server.requestsTo("POST", "trade/verify_recharge").size(), 1u);
}

// 12000 and 12002 ask for the password even when the order did not; other refusals do not.
TEST_F(RechargeConfirmTest, ARefusalNamingThePasswordPromptsOthersOnlyTell) {
    struct Case {
        long long code;
        bool prompts;
    };
    const Case cases[] = {{12000, true}, {12002, true}, {12001, false}, {0, false}};
    std::atomic<int> calls{0};
    std::atomic<long long> refusal{0};
    world->server.route("POST", "trade/verify_recharge", [&calls, &refusal](const standin::LoggedRequest&) {
        if (++calls == 1)
            return StubReply::json({{"success", false}, {"code", refusal.load()}, {"message", "请输入交易密码"}});
        return StubReply::json({{"success", true}, {"data", {{"order_id", "R-2"}}}});
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        calls = 0;
        refusal = c.code;
        showConfirmation("R-1", "0");
        typeCode(kCode);
        confirmNow();
        EXPECT_EQ(static_cast<bool>(prompt()), c.prompts);
        EXPECT_EQ(world->driver().topScreen(), "MVConformPaymentController");
        if (c.prompts) {
            answerPrompt(kTradePassword);
            EXPECT_EQ(last("POST", "trade/verify_recharge")->param("tradePassword"), kTradePassword);
            auto recharging = world->top<MVRechargingController>();
            ASSERT_TRUE(recharging);
            EXPECT_EQ(recharging->orderId(), "R-2");  // the verify reply names the order
        }
        form->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// A password goes with one attempt only: a later confirmation of an order that
// does not ask for one sends none.
TEST_F(RechargeConfirmTest, APasswordIsNotKeptForALaterAttempt) {
    std::atomic<int> calls{0};
    world->server.route("POST", "trade/verify_recharge", [&calls](const standin::LoggedRequest&) {
        if (++calls == 1) return StubReply::json({{"success", false}, {"code", 12000}, {"message", "请输入交易密码"}});
        return StubReply::json({{"success", false}, {"message", "验证码错误，请重新输入"}});
    });
    showConfirmation("R-1", "0");
    typeCode(kCode);
    confirmNow();
    answerPrompt(kTradePassword);
    EXPECT_EQ(calls.load(), 2);
    EXPECT_FALSE(confirm->holdsTradePassword());
    confirmNow();
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(last("POST", "trade/verify_recharge")->formValue("tradePassword"), "");
}

TEST_F(RechargeConfirmTest, AVerifiedOrderWithoutAnOrderIdKeepsTheOneHeld) {
    world->server.route("POST", "trade/verify_recharge", StubReply::json({{"success", true}, {"data", nullptr}}));
    showConfirmation("R-1", "0");
    typeCode(kCode);
    confirmNow();
    auto recharging = world->top<MVRechargingController>();
    ASSERT_TRUE(recharging);
    EXPECT_EQ(recharging->orderId(), "R-1");
}

TEST_F(RechargeConfirmTest, WithoutAnOrderNothingIsSent) {
    showConfirmation("", "0");
    typeCode(kCode);
    confirmNow();
    EXPECT_EQ(noticeText(), "请重新获取验证码");
    EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), 0u);
}

// The resend makes a fresh order for the same amount; the next confirmation sends it.
TEST_F(RechargeConfirmTest, TheResendReplacesTheOrderOnlyWhenItWasMade) {
    orderOnDemo("200");
    const std::string first = confirm->orderId();
    settle(61);
    ASSERT_FALSE(confirm->smsCell()->timer().isPending());

    world->server.route("POST", "trade/recharge", StubReply::json({{"success", false}, {"message", "操作过于频繁"}}));
    world->driver().tapView(*confirm->smsCell()->timeBtn());
    settle();
    EXPECT_EQ(noticeText(), "操作过于频繁");
    EXPECT_EQ(confirm->orderId(), first);
    EXPECT_FALSE(confirm->smsCell()->timer().isPending());
    EXPECT_TRUE(confirm->smsCell()->timeBtn()->isUserInteractionEnabled());
    EXPECT_EQ(last("POST", "trade/recharge")->param("amount"), "200");

    world->server.route("POST", "trade/recharge",
                        [this](const standin::LoggedRequest& r) { return users().rechargeOrder(r); });
    settle(3);
    world->driver().tapView(*confirm->smsCell()->timeBtn());
    settle();
    EXPECT_NE(confirm->orderId(), first);
    EXPECT_TRUE(confirm->smsCell()->timer().isPending());

    typeCode(kCode);
    confirmNow();
    EXPECT_EQ(last("POST", "trade/verify_recharge")->param("orderId"), confirm->orderId());
    EXPECT_TRUE(world->top<MVRechargingController>());
}

// A confirmation without a reply: the order's status tells whether it was
// taken. Taken, in progress or decided, goes on to the progress screen as
// after the reply; still waiting for its payment, it may be confirmed again;
// a status that says neither leaves the outcome unknown and the button inert.
TEST_F(RechargeConfirmTest, AConfirmationWithoutAReplyFollowsTheOrdersStatus) {
    struct Case {
        kit::Json status;
        bool taken;
        const char* notice;  // on the confirmation, when it stays
    };
    const Case cases[] = {
        {1, true, ""},   {2, true, ""},   {3, true, ""}, {4, true, ""},
        {5, true, ""},   {6, true, ""},   {"3", true, ""},
        {0, false, InFlight::kNotFoundNotice}, {nullptr, false, InFlight::kUnknownNotice},
        {9, false, InFlight::kUnknownNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        world->server.clearLog();
        world->server.route("POST", "trade/verify_recharge", StubReply::dropped());
        kit::Json data = kit::Json::object();
        if (!c.status.is_null()) data["trade_status"] = c.status;
        world->server.route("GET", "trade/query_order_status", StubReply::json({{"success", true}, {"data", data}}));
        showConfirmation("R1", "0");
        typeCode(kCode);
        confirmNow();
        if (c.taken) {
            auto recharging = world->top<MVRechargingController>();
            ASSERT_TRUE(recharging);
            EXPECT_EQ(recharging->orderId(), "R1");
        } else {
            // Still waiting is no verdict while the service may still be at it.
            EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
            settle(InFlight::kConfirmAfter);
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_EQ(world->top<MVConformPaymentController>(), confirm);
            // A second press: sent again only when the order still waits for
            // its payment, and then on the person's word.
            world->server.route("POST", "trade/verify_recharge", StubReply::json({{"success", true}}));
            settle(4);
            confirmNow();
            const bool waiting = c.notice == std::string(InFlight::kNotFoundNotice);
            if (waiting) {
                EXPECT_EQ(questionText(), "上一笔充值200元暂未查到，可能仍在处理，确定再充值200元？");
                answerQuestion(true);
                settle(1);
            }
            EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), waiting ? 2u : 1u);
        }
        root->dismissViewControllerAnimated(false);
        settle(3);
        world->forgetUnsettled();
    }
}

// On the demo service: the confirmation is carried out but its reply is lost.
// The order is being paid; the progress screen follows it, and the button
// never sends it again.
TEST_F(RechargeConfirmTest, AConfirmationCarriedOutWithoutAReplyGoesOnToTheProgress) {
    orderOnDemo("200");
    world->server.route("POST", "trade/verify_recharge", [this](const standin::LoggedRequest& r) {
        users().verifyRecharge(r);
        return StubReply::dropped();
    });
    typeCode(kCode);
    const auto at = world->driver().centerOf(*confirm->nextBtn());
    world->driver().tapAt(at);
    world->driver().tapAt(at);
    settle();
    EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), 1u);
    auto recharging = world->top<MVRechargingController>();
    ASSERT_TRUE(recharging);
    EXPECT_EQ(recharging->orderId(), confirm->orderId());
    world->driver().tapAt(at);
    settle();
    EXPECT_EQ(requestsTo("POST", "trade/verify_recharge"), 1u);
}

}  // namespace
