/*
 * Tests the phone sign-in flow end to end. A test presents the MVCheckCellController gate from
 * root and types a phone number, and the bizCode in the stub user/start reply picks the next
 * screen: login for 1002 and registration for 1001 in these tests. The fixture records the gate's
 * continue callback and each refreshHome notification in one list. Tests can therefore assert both
 * how often each happens and which comes first. Routes are set before the tap that sends the
 * request. settle and advance move the driver's clock so the debounce, the countdown and the
 * replies get to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVCheckCellController.h"
#include "account/MVLoginController.h"
#include "account/MVRegisterController.h"
#include "account/MVRegisterFinishController.h"
#include "account/MVUserModel.h"
#include "account/MVUserTool.h"
#include "AccountFixture.h"
#include "app/MVWebController.h"
#include "app/Service.h"
#include "kit/ui/Keyboard.h"

namespace {

using standin::StubReply;

// Reply data for a successful verify. The login test expects every key except balance to be stored
// as the saved user.
const kit::Json kUserData = {{"api_token", "tok-1"}, {"has_register", "1"}, {"cell", "13800138000"},
                             {"name", ""},           {"nick", "老王"},       {"inviteCode", "ABC123"},
                             {"balance", "9.00"}};

class SignInTest : public AccountFixture {
protected:
    std::vector<std::string> events;
    // Subscription to refreshHome that appends to events. It is reset first in TearDown so no
    // event lands while the fixture tears down.
    kit::Observation order;
    std::shared_ptr<MVCheckCellController> gate;

    void SetUp() override {
        AccountFixture::SetUp();
        order = kit::Observation(this, "refreshHome", nullptr,
                                 [this](const kit::Notification&) { events.push_back("refreshHome"); });
    }
    void TearDown() override {
        order.reset();
        gate.reset();
        AccountFixture::TearDown();
    }

    // Through the gate to the screen its start reply names.
    void reach(long long bizCode) {
        // The continue callback only records an event, so a test sees whether and when the gate
        // finished.
        gate = MVCheckCellController::presentFrom(*root, [this] { events.push_back("continue"); });
        settle();
        // Routed after the gate is up but before its next-step tap, so this bizCode decides which
        // screen opens.
        server->route("POST", "user/start", StubReply::json({{"success", true}, {"bizCode", bizCode}}));
        driver->tap("#phoneField");
        driver->type("13800138000");
        driver->tap("#nextStep");
        settle();
    }
    std::shared_ptr<MVLoginController> login() {
        return std::dynamic_pointer_cast<MVLoginController>(driver->topViewController());
    }
    std::shared_ptr<MVRegisterController> registration() {
        return std::dynamic_pointer_cast<MVRegisterController>(driver->topViewController());
    }
    // Counts exact matches wherever they fall in the list.
    int count(const char* what) const {
        int n = 0;
        for (const auto& e : events) n += e == what;
        return n;
    }
};

// --- SMS-code login ---------------------------------------------------------------------------

TEST_F(SignInTest, LoginSavesTheUserPostsOnceContinuesOnceAndCloses) {
    reach(1002);
    ASSERT_TRUE(login());
    driver->expect("已发送短信验证码至138****8000，请在输入框内填写验证码");
    driver->expect("59秒后重发");  // the countdown began as the screen opened, a second ago
    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    driver->tap("#smsField");
    driver->type("123456");
    driver->tap("#nextStep");
    settle();

    // bizCode comes from the start reply, followed by the typed cell and code.
    EXPECT_EQ(server->lastRequest()->body, "bizCode=1002&cell=13800138000&userInput=123456");
    // Login posts refreshHome before the gate continues. The registration tests expect the reverse
    // order.
    EXPECT_EQ(events, (std::vector<std::string>{"refreshHome", "continue"}));
    EXPECT_EQ(driver->topViewController(), root);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The stored user is the reply data without balance.
    kit::Json saved = kUserData;
    saved.erase("balance");
    EXPECT_EQ(defaults().get("user"), saved);
    // The token also becomes the push alias.
    EXPECT_EQ(kit::PushClient::shared().alias("api_token"), "tok-1");
    EXPECT_FALSE(MVWaitingIndicator::isVisible());

    server->route("GET", "user/can_update_password", StubReply::json({{"success", true}}));
    // A later request made with null arguments still carries the signed-in token in its header.
    MVUserTool::canUpdataPasswordWithParam(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(server->lastRequest()->header("api_token"), "tok-1");
}

// A success reply without api_token counts as a failure. Nothing is saved, no event fires, and a
// generic failure text replaces the server's message.
TEST_F(SignInTest, LoginWithoutAUsableTokenStaysOnTheScreen) {
    reach(1002);
    auto screen = login();
    ASSERT_TRUE(screen);
    kit::Json noToken = kUserData;
    noToken.erase("api_token");
    server->route("POST", "user/verify",
                  StubReply::json({{"success", true}, {"message", "登录成功"}, {"data", noToken}}));
    driver->tap("#smsField");
    driver->type("123456");
    driver->tap("#nextStep");
    settle();
    EXPECT_EQ(driver->topViewController(), screen);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(defaults().has("user"));
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    driver->expect("登录失败，请重试");
    driver->expectNot("登录成功");

    // The screen still works: the next reply signs in.
    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    // The code is still in the field, so tapping next alone sends it again.
    driver->tap("#nextStep");
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"refreshHome", "continue"}));
    EXPECT_EQ(MVUserModel::savedUser().api_token, "tok-1");
}

TEST_F(SignInTest, LoginChecksInOrder) {
    reach(1002);
    auto screen = login();
    ASSERT_TRUE(screen);
    struct Case {
        kit::Json requestData;
        const char* code;
        const char* message;
    };
    // Each case calls clickNextStepBtn directly with prepared requestData to reach one check. The
    // order is: cell present, code present, cell format (ten digits), code format (five digits, or
    // a letter), then bizCode missing or empty. The first case has a code but no cell, so the cell
    // check comes first.
    const std::vector<Case> cases = {
        {{{"bizCode", 1002}}, "123456", "请输入手机号"},
        {{{"bizCode", 1002}, {"cell", "13800138000"}}, "", "请输入手机验证码"},
        {{{"bizCode", 1002}, {"cell", "1380013800"}}, "12345", "手机号格式不正确，请重新输入"},
        {{{"bizCode", 1002}, {"cell", "13800138000"}}, "12345", "手机验证码格式不正确，请重新输入"},
        {{{"bizCode", 1002}, {"cell", "13800138000"}}, "12a456", "手机验证码格式不正确，请重新输入"},
        {{{"cell", "13800138000"}}, "123456", "交易码异常"},
        {{{"bizCode", ""}, {"cell", "13800138000"}}, "123456", "交易码异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Hides the alert left from the previous case so only this case's message is compared.
        Service::hideAlertView();
        screen->setRequestData(c.requestData);
        screen->smsCell()->inputTextField()->setText(c.code);
        screen->clickNextStepBtn(*screen->checkCellFooterView());
        settle();
        EXPECT_EQ(noticeText(), c.message);
    }
    // No case reaches the server.
    EXPECT_EQ(requestsTo("POST", "user/verify"), 0u);
}

TEST_F(SignInTest, ASeventhDigitIsDropped) {
    reach(1002);
    driver->tap("#smsField");
    driver->type("1234567");
    // Seven keys typed leave six digits.
    EXPECT_EQ(login()->smsCell()->inputTextField()->text(), "123456");
}

TEST_F(SignInTest, ARefusedCodeLeavesTheScreenUsable) {
    reach(1002);
    server->route("POST", "user/verify", StubReply::json({{"success", false}, {"message", "验证码错误，请重新输入"}}));
    driver->tap("#smsField");
    driver->type("111111");
    driver->tap("#nextStep");
    settle();
    EXPECT_EQ(driver->topScreen(), "MVLoginController");
    EXPECT_EQ(noticeText(), "验证码错误，请重新输入");
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Service::isLogin());

    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    driver->tap("#smsField");
    // Six backspaces empty the refused code before the second attempt.
    for (int i = 0; i < 6; ++i) driver->backspace();
    driver->type("222222");
    driver->tap("#nextStep");
    settle();
    // One success after a refusal gives exactly one of each event.
    EXPECT_EQ(count("continue"), 1);
    EXPECT_EQ(count("refreshHome"), 1);
}

TEST_F(SignInTest, ResendAfterTheCountdownKeepsTheGatesBizCode) {
    reach(1002);
    // Sixty seconds run out the countdown that began when the login screen opened.
    driver->advance(60);
    driver->expect("重发验证码");
    // The resend reply names a different bizCode, yet the screen keeps the gate's 1002.
    server->route("POST", "user/start", StubReply::json({{"success", true}, {"bizCode", 1001}}));
    driver->tap("#smsButton");
    settle();
    // Two start requests: the gate's and the resend.
    EXPECT_EQ(requestsTo("POST", "user/start"), 2u);
    driver->expect("59秒后重发");  // restarted (one second of settling passed)
    EXPECT_EQ(login()->requestData()["bizCode"], 1002);

    // A refused resend offers the resend again.
    driver->advance(60);
    server->route("POST", "user/start", StubReply::json({{"success", false}, {"message", "发送太频繁"}}));
    driver->tap("#smsButton");
    settle();
    // A refused resend leaves no countdown, so the button offers the resend and is enabled.
    driver->expect("重发验证码");
    EXPECT_TRUE(login()->smsCell()->timeBtn()->isEnabled());
}

TEST_F(SignInTest, LeavingByBackNeverContinues) {
    reach(1002);
    driver->back();
    settle();
    EXPECT_EQ(driver->topScreen(), "MVCheckCellController");
    driver->back();
    settle();
    EXPECT_EQ(driver->topViewController(), root);
    // Advancing past any countdown after leaving still produces no continue and no refresh.
    driver->advance(61);
    EXPECT_TRUE(events.empty());
}

// --- registration --------------------------------------------------------------------------------

TEST_F(SignInTest, TwoTapsWithinHalfASecondSendOneRegistration) {
    reach(1001);
    ASSERT_TRUE(registration());
    server->route("POST", "user/verify", StubReply::json({{"success", false}, {"message", "验证码错误"}}));
    driver->type("123456");  // the code field has the focus
    driver->tap("#nextStep");
    // The second tap comes 0.3 s after the first. Another 0.49 s puts the clock 0.49 s past the
    // second tap and nothing is sent. The extra 0.01 s completes half a second after the last tap,
    // and exactly one request goes.
    driver->advance(0.3);
    driver->tap("#nextStep");
    driver->advance(0.49);
    driver->idle();  // not settle(): that moves the clock past the debounce
    EXPECT_EQ(requestsTo("POST", "user/verify"), 0u);
    driver->advance(0.01);
    settle();
    ASSERT_EQ(requestsTo("POST", "user/verify"), 1u);
    // Registration sends inviteCode even when empty, between cell and userInput.
    EXPECT_EQ(server->lastRequest()->body, "bizCode=1001&cell=13800138000&inviteCode=&userInput=123456");
    EXPECT_EQ(driver->topScreen(), "MVRegisterController");
}

TEST_F(SignInTest, RegistrationThenNicknameContinuesBeforeRefreshHome) {
    reach(1001);
    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    driver->type("123456");
    driver->tap("#inviteField");
    driver->type("K7");
    driver->tap("#nextStep");
    driver->advance(0.5);
    settle();
    // Four form fields: bizCode, cell, inviteCode and userInput, with the typed invite code.
    EXPECT_EQ(server->lastRequest()->form.size(), 4u);
    EXPECT_EQ(server->lastRequest()->formValue("inviteCode"), "K7");
    EXPECT_EQ(driver->topScreen(), "MVRegisterFinishController");
    EXPECT_TRUE(events.empty());  // signed in, but not finished
    EXPECT_TRUE(Service::isLogin());

    auto finish = std::dynamic_pointer_cast<MVRegisterFinishController>(driver->topViewController());
    ASSERT_TRUE(finish);
    auto& nick = *finish->inputWithImageCell()->inputTextField();
    nick.setText("");
    // Calling the footer's handler with an empty nickname stops at the nickname-required notice.
    finish->clickNextStepBtn(*finish->checkCellFooterView());
    settle();
    EXPECT_EQ(noticeText(), "请输入昵称");

    driver->tap("#nickField");
    // Eleven characters are typed and ten are kept.
    driver->type("一二三四五六七八九十十");
    EXPECT_EQ(nick.text(), "一二三四五六七八九十");
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}}));
    driver->tap("#nextStep");
    settle();
    EXPECT_EQ(server->lastRequest()->formValue("nick"), "一二三四五六七八九十");
    // Registration continues before refreshing home, the reverse of login.
    EXPECT_EQ(events, (std::vector<std::string>{"continue", "refreshHome"}));
    EXPECT_EQ(MVUserModel::savedUser().nick, "一二三四五六七八九十");
    EXPECT_EQ(driver->topViewController(), root);
}

// Enter is 下一步 on every step: the gate, the registration and its last step.
TEST_F(SignInTest, EnterTakesTheNextStepFromTheGateToTheEnd) {
    gate = MVCheckCellController::presentFrom(*root, [this] { events.push_back("continue"); });
    settle();
    server->route("POST", "user/start", StubReply::json({{"success", true}, {"bizCode", 1001}}));
    driver->tap("#phoneField");
    driver->type("13800138000");
    // Enter lands as a click would: once the form has risen with the keypad.
    settle(kit::Keyboard::kAnimationDuration);
    driver->pressReturn();
    settle();
    ASSERT_TRUE(registration());

    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    driver->type("123456");
    driver->tap("#inviteField");
    driver->type("K7");
    driver->pressReturn();
    // advance(0.5) passes the half-second debounce before settling, as it does after a tap.
    driver->advance(0.5);
    settle();
    EXPECT_EQ(requestsTo("POST", "user/verify"), 1u);
    EXPECT_EQ(driver->topScreen(), "MVRegisterFinishController");

    server->route("POST", "user/set_nick", StubReply::json({{"success", true}}));
    driver->tap("#nickField");
    driver->type("老王");
    driver->pressReturn();
    settle();
    EXPECT_EQ(server->lastRequest()->formValue("nick"), "老王");
    EXPECT_EQ(events, (std::vector<std::string>{"continue", "refreshHome"}));
}

TEST_F(SignInTest, EnterOnTheLoginScreenSendsTheCode) {
    reach(1002);
    ASSERT_TRUE(login());
    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    driver->tap("#smsField");
    driver->type("123456");
    settle(kit::Keyboard::kAnimationDuration);
    driver->pressReturn();
    settle();
    // Enter sends the same body as the tap in the first login test.
    EXPECT_EQ(server->lastRequest()->body, "bizCode=1002&cell=13800138000&userInput=123456");
    EXPECT_EQ(events, (std::vector<std::string>{"refreshHome", "continue"}));
}

TEST_F(SignInTest, LeavingTheFinishStepKeepsTheSignInWithoutContinuing) {
    reach(1001);
    server->route("POST", "user/verify", StubReply::json({{"success", true}, {"data", kUserData}}));
    driver->type("123456");
    driver->tap("#nextStep");
    driver->advance(0.5);
    settle();
    ASSERT_EQ(driver->topScreen(), "MVRegisterFinishController");
    // Back from the finish step returns to registration. Two more backs leave the stack, and the
    // user stays signed in with no continue and no refresh.
    driver->back();
    settle();
    EXPECT_EQ(driver->topScreen(), "MVRegisterController");
    driver->back();
    driver->back();
    settle();
    EXPECT_EQ(driver->topViewController(), root);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Service::isLogin());
}

TEST_F(SignInTest, TheAgreementOpensInTheWebScreen) {
    reach(1001);
    driver->tap("#agreement");
    settle();
    auto web = std::dynamic_pointer_cast<MVWebController>(driver->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "软件许可使用协议");
    // The agreement page is loaded from under the stub server's base URL.
    EXPECT_EQ(web->url(), server->baseUrl() + "mobile/software_permission_agreement.html");
}

}  // namespace
