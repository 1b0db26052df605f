/*
 * Builds the completion tour's stops. The first stop has the account maker create an account,
 * writes its token into the stored "user" entry, opens my account and taps recharge to reach the
 * real-name form. Scripted stops fill in and submit that form, and later stops walk the personal
 * data and the trade-password reset. The earlier "user" entry sits in a function-local static from
 * signInFreshAccount until leave, so the stops must run in the order they are added.
 */
#include "tour/CompletionTour.h"

#include <memory>

#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

// Passed to the account maker as the cell and the SMS code. The phone-verification stop types this
// same code into its field.
constexpr const char* kCell = "13712345678";
constexpr const char* kSmsCode = "246810";
// Typed both into the real-name form and into the identity check, so both forms see one identity.
constexpr const char* kIdentity = "32010219850711092X";

// What the store held before the tour signed its account in.
kit::Json& savedUser() {
    // A function-local static, so the value outlives the separate step callbacks that write and
    // read it.
    static kit::Json user;
    return user;
}

void showMenuItem(kit::Driver& driver, const std::string& item) {
    // The root is a side menu controller only while the app shell shows; any other root fails the
    // step.
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    if (!side) throw kit::DriverError("the shell is not showing");
    side->presentLeftMenuViewController(false);
    // Lets the menu finish appearing before its row is tapped.
    driver.advance(1);
    driver.tap(item);
    driver.advance(1);
}

void signInFreshAccount(kit::Driver& driver, const TourAccountMaker& makeAccount) {
    // An empty maker and an empty returned token both mean there is no demo service. Either way
    // the step throws instead of going on signed out.
    const std::string token = makeAccount ? makeAccount(kCell, kSmsCode) : std::string();
    if (token.empty()) throw kit::DriverError("the completion tour needs the demo service");
    auto& store = kit::UserDefaults::standard();
    // Read before the overwrite so leave can write back whatever was stored, including a null
    // value when there was nothing.
    savedUser() = store.get("user");
    store.set("user", kit::Json{{"api_token", token}, {"has_register", "1"}, {"cell", kCell}, {"name", ""},
                                {"nick", "王小明"}, {"inviteCode", ""}});
    showMenuItem(driver, "我的账户");
    driver.expectScreen("MVMyAccountController");
    // The account's own load first: its indicator takes the touches meanwhile.
    driver.idle();
    driver.advance(1);
    driver.tap("#recharge");
    driver.idle();
    driver.advance(1);
    // A newly made account is expected to land on the account-creation screen after recharge,
    // which the real-name stops fill in.
    driver.expectScreen("MVCreatAccountController");
}

void leave(kit::Driver& driver) {
    // Pops the top screen's stack back to its root, if there is one; advance(3) lets the pop
    // settle before the store is reset.
    if (auto top = driver.topViewController())
        if (auto nav = top->navigationController()) nav->popToRootViewControllerAnimated(false);
    driver.advance(3);
    // A null value removes the key again.
    kit::UserDefaults::standard().set("user", savedUser());
    showMenuItem(driver, "首页");
}

}  // namespace

// makeAccount is captured by value in the first stop's lambda, so it stays alive after this call
// returns.
void addCompletionTourSteps(std::vector<kit::TourStep>& steps, TourAccountMaker makeAccount) {
    steps.push_back({"completion-real-name", [makeAccount](kit::Driver& driver) {
                         signInFreshAccount(driver, makeAccount);
                     }});
    steps.push_back(kit::TourStep::script(
        "completion-real-name-filled",
        {"tap #nameField\ntype 王晓明\ntap #IDField\ntype ", kIdentity, "\n"}));
    steps.push_back(kit::TourStep::script("completion-real-name-done",
                                          "tap 下一步\nidle\nadvance 1\nexpect-screen MVBindingCardController\n"));
    steps.push_back({"personal-data", [](kit::Driver& driver) {
                         // Out of the chain's stack, back on my account.
                         if (auto top = driver.topViewController()) top->dismissViewControllerAnimated(false);
                         driver.advance(1);
                         driver.expectScreen("MVMyAccountController");
                         driver.tap("#accountHeader");
                         driver.advance(1);
                         driver.expectScreen("MVPersonalController");
                         // The name typed on the real-name form must appear on the personal data.
                         driver.expect("王晓明");
                     }});
    steps.push_back(kit::TourStep::script(
        "personal-phone-verification",
        "tap 交易密码\nidle\nadvance 1\nexpect-screen MVPhoneVerificationController\nexpect 59秒后重发\n"));
    steps.push_back(kit::TourStep::script("personal-phone-verification-filled",
                                          {"tap #codeField\ntype ", kSmsCode, "\n"}));
    steps.push_back(kit::TourStep::script("personal-identity-check",
                                          "tap 下一步\nidle\nadvance 1\nexpect-screen MVIDVerificationViewController\n"
                                          "expect 王晓明\n"));
    steps.push_back(kit::TourStep::script("personal-identity-check-filled",
                                          {"tap #IDField\ntype ", kIdentity, "\n"}));
    steps.push_back(kit::TourStep::script("personal-reset-password",
                                          "tap 下一步\nidle\nadvance 1\nexpect 重置密码\n"));
    steps.push_back({"personal-left", leave});
}
