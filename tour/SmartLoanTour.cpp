/*
 * Adds the my-financing and smart add-financing steps, run as a demo user the tour signs in. The
 * first step has the account callback prepare the tour's token with a balance. It then saves the
 * stored user and the first-see flag into a static, writes its own user and opens the financing
 * screen. Scripts walk the history, the add-financing form and its fees. The last two steps show
 * the trading screen's warning-line alert, then close it and restore what was saved, so the first
 * and last steps must both run, in that order.
 */
#include "tour/SmartLoanTour.h"

#include <memory>

#include "financing/MVStockCapitalController.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "trading/MVRealTradingController.h"

namespace {

// The token handed to the account callback and stored as the signed-in user's api_token.
constexpr const char* kTourToken = "tour-smart";

// What the store held before the tour signed its own user in.
struct Saved {
    kit::Json user;
    kit::Json firstSee;
};

Saved& saved() {
    static Saved entries;
    return entries;
}

void openMyFinancing(kit::Driver& driver, const TradingTourAccount& account) {
    // An empty callback means no demo service, so the first step fails at once.
    if (!account) throw kit::DriverError("the smart-loan tour needs the demo service");
    account(kTourToken, "30000.00");
    auto& store = kit::UserDefaults::standard();
    // Both values are taken before either key is overwritten. leave writes them back together.
    saved() = {store.get("user"), store.get(MVStockCapitalController::kFirstSeeKey)};
    store.set("user", kit::Json{{"api_token", kTourToken}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    store.set(MVStockCapitalController::kFirstSeeKey, true);
    // The stops before may leave the side menu open over the home screen.
    if (auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController()))
        side->hideMenuViewController(false);
    // homeStack throws if the shell is not the window's root, which stops the tour here.
    homeStack(driver)->pushViewController(std::make_shared<MVStockCapitalController>(), false);
    driver.advance(1);
    driver.idle();
    driver.advance(1);
    driver.expectScreen("MVStockCapitalController");
}

void showWarnLine(kit::Driver& driver) {
    auto nav = homeStack(driver);
    // Pops to the root first, dropping the financing screens, so the trading screen goes onto a
    // known stack.
    nav->popToRootViewControllerAnimated(false);
    nav->pushViewController(std::make_shared<MVRealTradingController>(), false);
    driver.advance(1);
    driver.idle();
    driver.advance(3);
    // The waits before this tap let the trading screen load. The tap brings up the alert whose
    // text is checked next.
    driver.tap("#real_trade_Info");
    driver.idle();
    driver.advance(1);
    driver.expect("查看详细规则");
}

void leave(kit::Driver& driver) {
    // Closes the warning-line alert the step before opened, before the stack is popped.
    driver.tap("#warnLine.ensure");
    driver.advance(1);
    homeStack(driver)->popToRootViewControllerAnimated(false);
    auto& store = kit::UserDefaults::standard();
    // A null value removes the key again.
    store.set("user", saved().user);
    // Restored along with the user. A null saved value removes this key too.
    store.set(MVStockCapitalController::kFirstSeeKey, saved().firstSee);
    driver.advance(1);
}

}  // namespace

void addSmartLoanTourSteps(std::vector<kit::TourStep>& steps, TradingTourAccount account) {
    steps.push_back({"my-financing", [account](kit::Driver& driver) { openMyFinancing(driver, account); }});
    steps.push_back(kit::TourStep::script("loan-history", "tap #seeHistory\nadvance 1\nidle\nadvance 1\n"
                                                          "expect-screen MVHistoryRecordsController\nexpect 已还款\n"));
    steps.push_back(kit::TourStep::script("smart-add-financing",
                                          "back\nadvance 1\nidle\nadvance 2\ntap #capital_intelligent\nidle\nadvance 1\nidle\n"
                                          "expect-screen MVSuperLeverController\nadvance 3\n"));
    // Four backspaces, then 12000, replace what the amount field held.
    steps.push_back(kit::TourStep::script("smart-add-financing-filled",
                                          "tap #amountField\nkey backspace\nkey backspace\nkey backspace\n"
                                          "key backspace\ntype 12000\ntap 月利率\nadvance 1\n"));
    steps.push_back(kit::TourStep::script("smart-loan-fees", "tap #nextBtn\nadvance 1\nidle\nadvance 1\n"
                                                             "expect-screen MVInterestController\nexpect 确认配资\n"));
    steps.push_back({"warn-line-alert", showWarnLine});
    steps.push_back({"warn-line-done", leave});
}
