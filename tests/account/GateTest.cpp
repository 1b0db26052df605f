/*
 * Drives the login gate MVCheckCellController, presented from the fixture's root with a
 * continuation that counts its calls. The tests cover the local checks on the phone number, the
 * input length and composition rules, and how the user/start reply picks the login or register
 * screen by bizCode. They also check that only one start request is in flight at a time, that the
 * gate recovers from a dropped request, and that backing out never continues.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVCheckCellController.h"
#include "account/MVLoginController.h"
#include "account/MVRegisterController.h"
#include "account/MVUserModel.h"
#include "AccountFixture.h"
#include "app/Service.h"

namespace {

using standin::StubReply;

class GateTest : public AccountFixture {
protected:
    // Times the gate's continuation ran; no test here expects it to run.
    int continued = 0;
    std::shared_ptr<MVCheckCellController> gate;

    void openGate() {
        // The ASSERT inside this void helper only ends the helper, so a caller keeps running after
        // it fails.
        gate = MVCheckCellController::presentFrom(*root, [this] { ++continued; });
        settle();
        ASSERT_EQ(driver->topScreen(), "MVCheckCellController");
    }
    MVTextField& phoneField() { return *gate->inputWithImgCell()->inputTextField(); }
    // Calls the button handler directly with the footer view, bypassing the driver and the
    // button's enabled state.
    void tapNext() { gate->clickNextStepBtn(*gate->checkCellFooterView()); }
    void startReply(const kit::Json& reply) { server->route("POST", "user/start", StubReply::json(reply)); }
};

TEST_F(GateTest, ChecksInOrderAndNothingSent) {
    openGate();
    struct Case {
        const char* text;
        const char* message;
    };
    // Empty and blank-only text get the ask-for-a-number message. Other text that is not eleven
    // digits starting with 1 gets the format message, as 23800138000 does.
    const Case cases[] = {
        {"", "请输入手机号"},
        {"   ", "请输入手机号"},
        {"138 0013 800", "手机号格式不正确，请重新输入"},  // blanks inside fail the number check
        {"1380013800", "手机号格式不正确，请重新输入"},
        {"23800138000", "手机号格式不正确，请重新输入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Hides the previous alert so noticeText reads only this case's message.
        Service::hideAlertView();
        phoneField().setText(c.text);
        tapNext();
        settle();
        EXPECT_EQ(noticeText(), c.message);
    }
    // None of the refused inputs may reach the server.
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(GateTest, TypingIsCutToElevenAndTheButtonFollowsAfterATenth) {
    openGate();
    driver->tap("#phoneField");
    // Twelve digits are typed and the field keeps the first eleven.
    driver->type("138001380001");
    EXPECT_EQ(phoneField().text(), "13800138000");
    auto button = gate->checkCellFooterView()->nextStepBtn();
    // The button's enabled state follows the text after a tenth of a second. It is enabled once
    // that delay passes, and it stays enabled right after the field is emptied until the next
    // delay runs out.
    driver->advance(0.1);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    for (int i = 0; i < 11; ++i) driver->backspace();
    EXPECT_TRUE(button->isUserInteractionEnabled());  // not yet
    driver->advance(0.1);
    EXPECT_FALSE(button->isUserInteractionEnabled());
}

// A word still being composed when the field is left goes through the
// number's rules as a committed one does: digits go in, anything else is
// refused whole and told.
TEST_F(GateTest, AWordComposedWhenTheFieldIsLeftMeetsTheNumbersRules) {
    struct Case {
        const char* composed;
        const char* key;  // what ends the composition
        const char* kept;
        const char* notice;
    };
    // Composed text that is not digits is dropped whole with a notice, whether escape or home ends
    // the composition. Digits are kept. Digits that would take the field past eleven are dropped
    // whole with a length notice: "138" plus nine more would be twelve.
    const Case cases[] = {
        {"你好", "escape", "138", "输入的内容不符合输入要求"},
        {"你好", "home", "138", "输入的内容不符合输入要求"},
        {"0013", "escape", "1380013", ""},
        {"001380001", "escape", "138", "输入的内容超出可输入的长度"},
    };
    openGate();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composed) + " " + c.key);
        Service::hideAlertView();
        phoneField().setText("");
        driver->tap("#phoneField");
        driver->type("138");
        driver->compose(c.composed);
        driver->key(c.key);
        EXPECT_EQ(phoneField().text(), c.kept);
        EXPECT_FALSE(phoneField().hasMarkedText());
        EXPECT_EQ(notices().empty() ? "" : noticeText(), c.notice);
        // Leaving the field ends each case, so the next case taps in afresh.
        phoneField().resignFirstResponder();
    }
}

TEST_F(GateTest, RoutesByBizCodeAsNumberOrTextWhateverSuccessSays) {
    struct Case {
        kit::Json reply;
        const char* screen;
    };
    // Routing follows bizCode whether it is a number or text, and even when success is false: 1002
    // goes to login and 1001 to register. Any other code, or no bizCode, keeps the gate.
    const std::vector<Case> cases = {
        {{{"success", true}, {"bizCode", 1002}}, "MVLoginController"},
        {{{"success", false}, {"message", "已发送"}, {"bizCode", "1002"}}, "MVLoginController"},
        {{{"success", true}, {"bizCode", 1001}}, "MVRegisterController"},
        {{{"success", true}, {"bizCode", "1001"}}, "MVRegisterController"},
        {{{"success", true}, {"bizCode", 1003}}, "MVCheckCellController"},
        {{{"success", false}, {"message", "发送太频繁"}}, "MVCheckCellController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        openGate();
        startReply(c.reply);
        driver->tap("#phoneField");
        driver->type("13800138000");
        driver->tap("#nextStep");
        settle();
        EXPECT_EQ(driver->topScreen(), c.screen);
        EXPECT_EQ(server->lastRequest()->body, "cell=13800138000");
        auto top = driver->topViewController();
        if (auto login = std::dynamic_pointer_cast<MVLoginController>(top)) {
            // The next screen receives the cell and the bizCode exactly as the reply typed it,
            // number or text.
            EXPECT_EQ(login->requestData(),
                      kit::Json({{"bizCode", c.reply["bizCode"]}, {"cell", "13800138000"}}));
        } else if (auto reg = std::dynamic_pointer_cast<MVRegisterController>(top)) {
            EXPECT_EQ(reg->requestData(), kit::Json({{"bizCode", c.reply["bizCode"]}, {"cell", "13800138000"}}));
        }
        // Dismissing the gate clears the stack; openGate presents a new gate for the next case.
        gate->dismissViewControllerAnimated(false);
        settle();
    }
    EXPECT_EQ(continued, 0);
}

TEST_F(GateTest, OneStartRequestAtATimeAndTheNumberItWentTo) {
    openGate();
    startReply({{"success", true}, {"bizCode", 1002}});
    phoneField().setText("13800138000");
    tapNext();
    tapNext();  // before the reply: ignored
    // The gate reports it is checking while the reply is still outstanding.
    EXPECT_TRUE(gate->isChecking());
    phoneField().setText("13900000000");  // edited while the request flies
    settle();
    EXPECT_EQ(requestsTo("POST", "user/start"), 1u);
    auto login = std::dynamic_pointer_cast<MVLoginController>(driver->topViewController());
    ASSERT_TRUE(login);
    // The login screen gets the number that was sent, not the one edited in while waiting.
    EXPECT_EQ(login->requestData()["cell"], "13800138000");
}

TEST_F(GateTest, AFailedStartLeavesTheGateUsable) {
    openGate();
    // dropped makes the request fail. The gate must show the failure notice, clear its checking
    // flag and hide the waiting indicator, so the later tap is sent and routes to register.
    server->route("POST", "user/start", StubReply::dropped());
    phoneField().setText("13800138000");
    tapNext();
    settle();
    EXPECT_EQ(driver->topScreen(), "MVCheckCellController");
    EXPECT_EQ(noticeText(), "加载失败");
    EXPECT_FALSE(gate->isChecking());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    startReply({{"success", true}, {"bizCode", 1001}});
    tapNext();
    settle();
    EXPECT_EQ(driver->topScreen(), "MVRegisterController");
}

TEST_F(GateTest, BackClosesTheStackWithoutTheContinuation) {
    openGate();
    driver->back();
    settle();
    // Going back removes the whole presented stack and never calls the continuation.
    EXPECT_EQ(driver->topViewController(), root);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(GateTest, TheHeaderHidesTheNumberLineAndTheFooterTheAgreement) {
    openGate();
    // Both the header's number line and the footer's agreement button are hidden on this gate,
    // while the title and prompt texts are shown.
    EXPECT_TRUE(gate->checkCellHeaderView()->cellNumberLabel()->isHidden());
    EXPECT_TRUE(gate->checkCellFooterView()->agreementBtn()->isHidden());
    driver->expect("验证手机号");
    driver->expect("请输入手机号码");
}

}  // namespace
