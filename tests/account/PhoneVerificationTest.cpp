/*
 * Tests the phone verification screen and the identity check it leads to, using the account
 * fixture with stubbed routes. SetUp signs in and makes the SMS, code-check and ID-card routes
 * succeed by default; a test reroutes one of them before opening the screen. Opening the screen
 * sends the SMS request at once. The business code from that reply travels with the typed code to
 * user/update_verify. A verified code pushes the identity check, and an accepted identity number
 * pushes the password reset. The helpers open the screen pushed or presented and drive the code
 * step, so each test needs only the part it checks.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "account/MVIDVerificationViewController.h"
#include "account/MVPhoneVerificationController.h"
#include "account/MVSetPasswordController.h"
#include "AccountFixture.h"
#include "kit/services/ProgressHUD.h"
#include "kit/ui/NavigationController.h"

namespace {

using standin::StubReply;

// The default SMS reply. Its bizCode 1003 is what later requests are expected to carry beside the
// typed code; it arrives as a number but is compared as the text "1003".
const kit::Json kSent = {{"success", true}, {"message", ""}, {"bizCode", 1003}};

// The phone verification and the identity check behind it: the road from an
// SMS code to the trade-password reset.
class PhoneVerificationTest : public AccountFixture {
protected:
    std::shared_ptr<MVPhoneVerificationController> screen;

    // The routes are registered after signIn and before any screen opens, because opening the
    // screen sends the SMS request immediately.
    void SetUp() override {
        AccountFixture::SetUp();
        world->signIn("token-1", "13812345678");
        server->route("POST", "user/update_password_sms", StubReply::json(kSent));
        // The verified reply names a holder in data, which the identity check shows in its locked
        // name field.
        server->route("POST", "user/update_verify",
                      StubReply::json({{"success", true}, {"message", ""}, {"data", {{"name", "张三"}}}}));
        server->route("POST", "user/verify_id_card", StubReply::json({{"success", true}, {"message", ""}}));
    }
    void TearDown() override {
        screen.reset();
        AccountFixture::TearDown();
    }

    // Pushed on the root's stack (the personal data's reset), or the first
    // screen of a presented stack (the chain).
    void open(bool firstShow = false) {
        screen = std::make_shared<MVPhoneVerificationController>();
        if (firstShow) {
            screen->setIsFirstShow(true);
            root->presentViewController(std::make_shared<kit::NavigationController>(screen), true);
        } else {
            root->navigationController()->pushViewController(screen, true);
        }
        settle();
    }
    // The send button's current title, or an empty string when it has none.
    std::string sendTitle() const { return screen->smsCell()->timeBtn()->title().value_or(""); }
    void typeCode(const std::string& code) { typeInto("#codeField", code); }
    // Types a code and asks for the next step.
    void next(const std::string& code) {
        typeCode(code);
        driver->tap("下一步");
        // Runs the loop without waiting for replies; callers that need the verify reply call
        // settle() again afterwards.
        settle(0);
    }
    // Null whenever the top screen is not an identity check.
    std::shared_ptr<MVIDVerificationViewController> identityCheck() const {
        return std::dynamic_pointer_cast<MVIDVerificationViewController>(driver->topViewController());
    }
    // Through the code to the identity check.
    void reachIdentityCheck() {
        open();
        next("246810");
        settle();
        // An ASSERT inside this void helper ends only the helper. The calling test carries on, and
        // later null checks fail there.
        ASSERT_TRUE(identityCheck());
    }
};

// --- the code -------------------------------------------------------------------------------------

TEST_F(PhoneVerificationTest, OpeningAsksForTheCodeToTheAccountsNumber) {
    // button is the title read once the reply has arrived. A sent code starts the countdown; a
    // refusal or a dropped reply turns the button back to resend. It takes touches in every case.
    struct Case {
        const char* name;
        StubReply reply;
        const char* button;  // a second after the reply
        bool buttonTakesTouches;
    };
    const std::vector<Case> cases = {
        {"sent", StubReply::json(kSent), "59秒后重发", true},
        {"refused", StubReply::json({{"success", false}, {"message", "发送过于频繁"}}), "重发验证码", true},
        {"no reply", StubReply::dropped(), "重发验证码", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->route("POST", "user/update_password_sms", c.reply);
        // Counted relative to before, because each earlier iteration's open also sent a request.
        const auto before = requestsTo("POST", "user/update_password_sms");
        open();
        EXPECT_EQ(requestsTo("POST", "user/update_password_sms"), before + 1);
        // No number travels: the service knows it from the token.
        EXPECT_EQ(server->lastRequest()->param("cell"), "");
        EXPECT_EQ(sendTitle(), c.button);
        EXPECT_EQ(screen->smsCell()->timeBtn()->isUserInteractionEnabled(), c.buttonTakesTouches);
        // The field shows the signed-in number, and the user cannot edit it.
        EXPECT_EQ(screen->smsCell()->inputTextField()->text(), "13812345678");
        EXPECT_FALSE(screen->smsCell()->inputTextField()->isEnabled());
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(PhoneVerificationTest, TheCodeIsCheckedBeforeItIsSent) {
    struct Case {
        const char* typed;
        bool smsSent;
        const char* notice;
    };
    // Empty, five digits and a letter are refused on the screen. "246810" is well formed, but its
    // SMS reply failed with no bizCode, which gives "交易码异常". In no case does a verify request go
    // out.
    const std::vector<Case> cases = {
        {"", true, "请输入手机验证码"},
        {"12345", true, "手机验证码格式不正确，请重新输入"},
        {"12a456", true, "手机验证码格式不正确，请重新输入"},
        {"246810", false, "交易码异常"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        server->route("POST", "user/update_password_sms",
                      c.smsSent ? StubReply::json(kSent)
                                : StubReply::json({{"success", false}, {"message", ""}}));
        open();
        next(c.typed);
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_EQ(requestsTo("POST", "user/update_verify"), 0u);
        EXPECT_EQ(driver->topViewController(), screen);
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

// nextBtnClick is called before anything has settled, so the SMS reply has not been handled and no
// business code exists yet.
TEST_F(PhoneVerificationTest, NextBeforeTheSmsReplyFindsNoBusinessCode) {
    screen = std::make_shared<MVPhoneVerificationController>();
    root->navigationController()->pushViewController(screen, true);
    // The request is out, its reply not yet in: nothing has run the loop.
    screen->accessCodeField()->setText("246810");
    screen->nextBtnClick();
    EXPECT_EQ(noticeText(), "交易码异常");
    settle();
    // Once settled, the one SMS request went out, and the early press still sent no verify
    // request.
    EXPECT_EQ(requestsTo("POST", "user/update_password_sms"), 1u);
    EXPECT_EQ(requestsTo("POST", "user/update_verify"), 0u);
}

TEST_F(PhoneVerificationTest, ASeventhDigitIsDropped) {
    open();
    // Seven digits typed, six kept: the code field stops at six.
    typeCode("1234567");
    EXPECT_EQ(screen->accessCodeField()->text(), "123456");
}

TEST_F(PhoneVerificationTest, TheBusinessCodeOfTheLastSmsThatWentOutIsKept) {
    struct Case {
        const char* name;
        StubReply resend;
        const char* sentWithTheCode;
    };
    // Only a successful resend replaces the kept code, here with the text "1004". A refusal
    // without a code, a refusal carrying bizCode 9, and a dropped reply all leave 1003 in place.
    const std::vector<Case> cases = {
        {"resent", StubReply::json({{"success", true}, {"message", ""}, {"bizCode", "1004"}}), "1004"},
        {"refused without a code",
         StubReply::json({{"success", false}, {"message", "发送过于频繁"}}), "1003"},
        {"refused with another code",
         StubReply::json({{"success", false}, {"message", "发送过于频繁"}, {"bizCode", 9}}), "1003"},
        {"no reply", StubReply::dropped(), "1003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->route("POST", "user/update_password_sms", StubReply::json(kSent));
        open();
        EXPECT_EQ(screen->bizCode(), "1003");
        server->route("POST", "user/update_password_sms", c.resend);
        // The countdown runs out before a resend can be asked for.
        settle(60);
        driver->tap("重发验证码");
        settle();
        next("246810");
        settle();
        // Checks that the verify request was the last one sent, so its parameters are the ones
        // read below.
        EXPECT_EQ(server->lastRequest()->path, "/user/update_verify");
        EXPECT_EQ(server->lastRequest()->param("bizCode"), c.sentWithTheCode);
        EXPECT_EQ(server->lastRequest()->param("userInput"), "246810");
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(PhoneVerificationTest, ARefusedCodeLeavesTheScreenAsItWas) {
    // A refused code shows the service's message and keeps both the screen and the typed code.
    server->route("POST", "user/update_verify", StubReply::json({{"success", false}, {"message", "验证码错误"}}));
    open();
    next("246810");
    settle();
    EXPECT_EQ(noticeText(), "验证码错误");
    EXPECT_EQ(driver->topViewController(), screen);
    EXPECT_EQ(screen->accessCodeField()->text(), "246810");
}

// Presented, the screen has no left item and its right button closes the modal stack. Pushed, it
// has no right item and back pops it.
TEST_F(PhoneVerificationTest, TheBarItemFollowsHowTheScreenWasOpened) {
    open(true);
    driver->expect("手机验证");
    EXPECT_FALSE(screen->navigationItem()->leftBarButtonItem());
    driver->tapView(*screen->rightNavBtn());
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    open();
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    driver->back();
    settle();
    EXPECT_EQ(driver->topViewController(), root);
}

// Enter sends the code as a click on 下一步 does; a second Enter 0.6 s later,
// the waiting indicator still over the window, sends nothing more, as a
// click there would not.
TEST_F(PhoneVerificationTest, EnterUnderTheWaitingIndicatorSendsNothingMore) {
    // The verify reply is held until the promise is fulfilled, so the waiting indicator stays up
    // across the second Enter.
    std::promise<void> answer;
    server->route("POST", "user/update_verify",
                  StubReply::json({{"success", true}, {"message", ""}, {"data", {{"name", "张三"}}}})
                      .heldUntil(answer.get_future().share()));
    open();
    typeCode("246810");
    driver->key("return");
    // Waits until the first Enter's request has reached the server before the clock is advanced.
    ASSERT_TRUE(answerUntil([this] { return requestsTo("POST", "user/update_verify") == 1; }));
    ASSERT_TRUE(kit::ProgressHUD::isVisible());
    driver->advance(0.6);
    driver->key("return");
    // Releasing the held reply lets the identity check open. The count stays at one, because the
    // second Enter sent nothing.
    answer.set_value();
    settle();
    EXPECT_EQ(requestsTo("POST", "user/update_verify"), 1u);
    EXPECT_TRUE(identityCheck());
}

// Presented with a close button, the screen closes on Escape as on that
// button, the first Escape putting the keypad away from the code being
// typed; pushed with a back button, Escape leaves it where it is.
TEST_F(PhoneVerificationTest, EscapeClosesTheScreenPresentedWithAClose) {
    // In both modes the first Escape only takes focus from the code field. The second closes the
    // presented stack, but it leaves a pushed screen on top.
    for (bool presented : {true, false}) {
        SCOPED_TRACE(presented ? "presented" : "pushed");
        open(presented);
        driver->tap("#codeField");
        driver->key("escape");
        settle();
        EXPECT_FALSE(screen->accessCodeField()->isFirstResponder());
        EXPECT_EQ(driver->topViewController(), screen);
        driver->key("escape");
        settle();
        if (presented) {
            EXPECT_EQ(root->presentedViewController(), nullptr);
            EXPECT_EQ(driver->topViewController(), root);
        } else {
            EXPECT_EQ(driver->topViewController(), screen);
            root->navigationController()->popToRootViewControllerAnimated(false);
        }
        settle(3);
    }
}

// --- the identity check ---------------------------------------------------------------------------

TEST_F(PhoneVerificationTest, AVerifiedCodeShowsTheNameOnRecordOnTheKeptIdentityCheck) {
    // After going back and verifying a second code, the same identity-check instance is shown
    // again, its name field updated from the new reply.
    reachIdentityCheck();
    auto first = identityCheck();
    driver->expect("身份验证");
    EXPECT_EQ(first->inputWithImageCell()->inputTextField()->text(), "张三");
    EXPECT_FALSE(first->inputWithImageCell()->inputTextField()->isEnabled());
    driver->back();
    settle();
    server->route("POST", "user/update_verify",
                  StubReply::json({{"success", true}, {"message", ""}, {"data", {{"name", "李四"}}}}));
    next("135790");
    settle();
    EXPECT_EQ(identityCheck(), first);
    EXPECT_EQ(first->inputWithImageCell()->inputTextField()->text(), "李四");
}

TEST_F(PhoneVerificationTest, TheIdentityNumberIsCheckedBeforeItIsSent) {
    struct Case {
        const char* typed;
        const char* notice;  // "" when sent
    };
    // Blank or all-space input is refused as missing. Only 15 digits, or 17 digits plus a final
    // digit, X or x, are sent; a wrong length, another letter, or an X that is not last is refused
    // as malformed.
    const std::vector<Case> cases = {
        {"", "请输入身份证号"},
        {"   ", "请输入身份证号"},
        {"1101051990030712", "身份证格式不正确，请重新输入"},   // 16 digits
        {"11010519900307123Y", "身份证格式不正确，请重新输入"},  // a letter other than X
        {"1101051990030712X3", "身份证格式不正确，请重新输入"},  // X not last
        {"110105900307123", ""},                              // the old 15 digits
        {"110105199003071234", ""},
        {"11010519900307123X", ""},
        {"11010519900307123x", ""},
    };
    // One identity check serves every case; the route refuses each number that is sent, so the
    // screen stays for the next case.
    reachIdentityCheck();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        server->route("POST", "user/verify_id_card", StubReply::json({{"success", false}, {"message", "身份证号码不正确"}}));
        const auto before = requestsTo("POST", "user/verify_id_card");
        // Cleared first, since the kept field still holds the previous case's text.
        identityCheck()->IDField()->setText("");
        typeInto("#IDField", c.typed);
        driver->tap("下一步");
        settle();
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
            EXPECT_EQ(requestsTo("POST", "user/verify_id_card"), before);
        } else {
            EXPECT_EQ(requestsTo("POST", "user/verify_id_card"), before + 1);
            EXPECT_EQ(server->lastRequest()->param("idCard"), c.typed);
            // Refused: the screen keeps what was typed.
            EXPECT_EQ(noticeText(), "身份证号码不正确");
            EXPECT_EQ(identityCheck()->IDField()->text(), c.typed);
        }
        settle(3);
    }
}

TEST_F(PhoneVerificationTest, ANineteenthIdentityCharacterIsDropped) {
    reachIdentityCheck();
    driver->tap("#IDField");
    // Nineteen characters typed, eighteen kept: the field stops at eighteen.
    driver->type("11010519900307123X9");
    EXPECT_EQ(identityCheck()->IDField()->text(), "11010519900307123X");
}

TEST_F(PhoneVerificationTest, AnAcceptedIdentityOpensTheResetAndLeavesNoNumberBehind) {
    reachIdentityCheck();
    auto check = identityCheck();
    driver->tap("#IDField");
    driver->type("11010519900307123X");
    driver->tap("下一步");
    settle();
    auto reset = std::dynamic_pointer_cast<MVSetPasswordController>(driver->topViewController());
    ASSERT_TRUE(reset);
    EXPECT_TRUE(reset->isResetPassword());
    driver->expect("重置密码");
    // Once the reset opens, the identity field is emptied, and the number appears nowhere in the
    // screen dump.
    EXPECT_EQ(check->IDField()->text(), "");
    EXPECT_EQ(driver->dump().find("11010519900307123X"), std::string::npos);
}

// The whole road ends where it began: the chain's modal stack closes, the
// personal data's stack returns to its root.
TEST_F(PhoneVerificationTest, TheResetEndsTheRoadOnlyWhenThePasswordIsTaken) {
    struct Case {
        bool chain;
        bool taken;
    };
    // Every pairing of entry (chain or personal data) and outcome (taken or refused). Only a taken
    // password closes everything back to the root; a refused one stays on the reset screen.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.chain ? "chain" : "personal data") + (c.taken ? ", taken" : ", refused"));
        server->route("POST", "user/update_password",
                      StubReply::json({{"success", c.taken}, {"message", c.taken ? "" : "请先验证手机号"}}));
        open(c.chain);
        next("246810");
        settle();
        driver->tap("#IDField");
        driver->type("110105199003071234");
        driver->tap("下一步");
        settle();
        // The same six digits go in twice, and the request sends them as password.
        driver->type("135790");
        settle();
        driver->type("135790");
        driver->tap("确认修改");
        settle();
        EXPECT_EQ(server->lastRequest()->param("password"), "135790");
        if (c.taken) {
            EXPECT_EQ(noticeText(), "设置成功");
            EXPECT_EQ(root->presentedViewController(), nullptr);
            EXPECT_EQ(driver->topViewController(), root);
        } else {
            EXPECT_EQ(noticeText(), "请先验证手机号");
            driver->expectScreen("MVSetPasswordController");  // both entries again
        }
        // Cleans up both entries, the presented stack and the pushed screens, whichever is left.
        root->dismissViewControllerAnimated(false);
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

}  // namespace
