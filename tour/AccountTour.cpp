/*
 * Appends the account stops to a tour's step list, in the order the tour runs them. The early
 * stops are text scripts that drive the real screens by taps and typing: opening the gate from the
 * left menu, entering the number and reaching registration. The later ones are lambdas that build
 * a controller directly, configure it and hand it to pushOnTop, which pushes it onto whatever
 * navigation stack holds the current top screen. Each stop assumes the one before left the
 * expected screen and focused field in place, and the last stop dismisses the top screen.
 */
#include "tour/AccountTour.h"

#include <memory>

#include "account/MVLoginController.h"
#include "account/MVModifyNicknameController.h"
#include "account/MVSetPasswordController.h"
#include "account/MVRegisterFinishController.h"
#include "kit/driver/Driver.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

namespace {

// Pushes a screen onto the stack the user looks at (the gate's), for the
// steps a tour cannot reach without the SMS code.
void pushOnTop(kit::Driver& driver, std::shared_ptr<kit::ViewController> screen) {
    auto top = driver.topViewController();
    // Both checks throw a DriverError instead of skipping, so a stop with no usable stack fails
    // rather than checking the wrong screen.
    if (!top) throw kit::DriverError("no screen to push onto");
    auto nav = top->navigationController();
    if (!nav) throw kit::DriverError(top->className() + " is not in a navigation stack");
    nav->pushViewController(std::move(screen), true);
    // One driver advance lets the animated push complete before the caller's expectScreen or
    // expect runs.
    driver.advance(1);
}

}  // namespace

void addAccountTourSteps(std::vector<kit::TourStep>& steps) {
    // Needs a screen with #home_left. The stop ends only once MVCheckCellController is on top and
    // showing its phone-check text.
    steps.push_back(kit::TourStep::script("account-gate",
                                          "tap #home_left\nadvance 1\ntap 我的账户\nadvance 1\n"
                                          "expect-screen MVCheckCellController\nexpect 验证手机号\n"));
    // The typed number stays in the field for the next stop's next-step tap.
    steps.push_back(kit::TourStep::script("account-gate-filled", "tap #phoneField\ntype 13912345678\nadvance 1\n"));
    // Registration is confirmed by both the screen class and the resend countdown text.
    steps.push_back(kit::TourStep::script("account-register",
                                          "tap #nextStep\nidle\nadvance 1\nexpect-screen MVRegisterController\n"
                                          "expect 59秒后重发\n"));
    // The code is typed with no tap first, so it lands in whichever field holds focus when
    // registration opens.
    steps.push_back(kit::TourStep::script("account-register-filled", "type 123456\ntap #inviteField\ntype A2B3C4\n"));
    steps.push_back({"account-register-finish", [](kit::Driver& driver) {
                         auto finish = std::make_shared<MVRegisterFinishController>();
                         pushOnTop(driver, finish);
                         driver.expectScreen("MVRegisterFinishController");
                     }});
    steps.push_back({"account-login", [](kit::Driver& driver) {
                         auto login = std::make_shared<MVLoginController>();
                         // The request data is set before pushOnTop, so it is already in place
                         // when the login screen is pushed.
                         login->setRequestData({{"bizCode", 1002}, {"cell", "13912345678"}});
                         pushOnTop(driver, login);
                         driver.expectScreen("MVLoginController");
                     }});
    steps.push_back(kit::TourStep::script("account-login-filled", "tap #smsField\ntype 123456\n"));
    steps.push_back({"account-nickname", [](kit::Driver& driver) {
                         auto nickname = std::make_shared<MVModifyNicknameController>();
                         // This flag is set before the push. The check then looks for the nickname
                         // title text rather than a screen class.
                         nickname->setIsSetNickname(true);
                         pushOnTop(driver, nickname);
                         driver.expect("设置昵称");
                     }});
    // Typed into the field that has focus on the nickname screen pushed by the previous stop.
    steps.push_back(kit::TourStep::script("account-nickname-filled", "type 小明\n"));
    steps.push_back({"account-trade-password", [](kit::Driver& driver) {
                         pushOnTop(driver, std::make_shared<MVSetPasswordController>());
                         driver.expect("输入交易密码");
                     }});
    // Six digits then one advance should move to MVEnsurePasswordController for the second entry.
    steps.push_back(kit::TourStep::script("account-trade-password-confirm",
                                          "type 123456\nadvance 1\nexpect-screen MVEnsurePasswordController\n"));
    // The repeat entry is typed the same way, then the finishing label is expected.
    steps.push_back(kit::TourStep::script("account-trade-password-confirm-filled", "type 123456\nexpect 完成\n"));
    steps.push_back({"account-gate-closed", [](kit::Driver& driver) {
                         // Unlike pushOnTop, a missing top screen is tolerated here and the
                         // dismissal is simply skipped.
                         if (auto top = driver.topViewController()) top->dismissViewControllerAnimated(true);
                         driver.advance(1);
                     }});
}
