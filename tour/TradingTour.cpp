/*
 * Adds the trading steps. They sign in a demo user, buy a stock through the stock keypad and the
 * trade password, then hand over to the today and position steps before leaving. homeStack, also
 * used by the smart-loan steps, finds the navigation stack inside the side-menu shell. The stored
 * user is saved into a static at the first step and written back at the last, so those two must
 * run in this order.
 */
#include "tour/TradingTour.h"

#include <memory>

#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "tour/TodayTour.h"
#include "tour/PositionTour.h"
#include "trading/MVRealTradingController.h"

// Throws DriverError when the window's root is not the side-menu shell or its content is not a
// navigation stack, so callers can push onto the result at once.
std::shared_ptr<kit::NavigationController> homeStack(kit::Driver& driver) {
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    if (!side) throw kit::DriverError("the shell is not showing");
    auto nav = std::dynamic_pointer_cast<kit::NavigationController>(side->contentViewController());
    if (!nav) throw kit::DriverError("the shell shows no stack");
    return nav;
}

namespace {

constexpr const char* kTourToken = "tour-trade";

// What the store held before the tour signed its own user in.
kit::Json& savedUser() {
    static kit::Json user;
    return user;
}

void openTrading(kit::Driver& driver, const TradingTourAccount& account) {
    if (!account) throw kit::DriverError("the trading tour needs the demo service");
    // The callback gets the tour's token and a starting balance before a user carrying that token
    // is stored.
    account(kTourToken, "200000.00");
    auto& store = kit::UserDefaults::standard();
    savedUser() = store.get("user");
    store.set("user", kit::Json{{"api_token", kTourToken}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    // Set before the screen opens. The order-password and order-placed steps type into the
    // password prompt.
    store.set("needTradePwd", true);
    // The home screen's "佣金低至万三" opens the same screen.
    homeStack(driver)->pushViewController(std::make_shared<MVRealTradingController>(), false);
    driver.advance(1);
    driver.expectScreen("MVRealTradingController");
}

void leave(kit::Driver& driver) {
    homeStack(driver)->popToRootViewControllerAnimated(false);
    // Only the user is put back; needTradePwd stays as openTrading set it.
    kit::UserDefaults::standard().set("user", savedUser());
    driver.advance(1);
}

}  // namespace

void addTradingTourSteps(std::vector<kit::TourStep>& steps, TradingTourAccount account) {
    steps.push_back({"trading", [account](kit::Driver& driver) { openTrading(driver, account); }});
    steps.push_back(kit::TourStep::script("trading-buy", "tap #stock_buy\nadvance 1\nexpect-screen MVBuyAndSellController\n"));
    steps.push_back(kit::TourStep::script("stock-keypad", "tap #stockSelect\nadvance 1\nexpect 选择股票\n"));
    // The list is checked for 600 after three key taps. The next step adds three more and taps the
    // match.
    steps.push_back(kit::TourStep::script("stock-matches", "tap #key6\ntap #key11\ntap #key11\nexpect 600\n"));
    steps.push_back(kit::TourStep::script(
        "order-entry-book", "tap #key11\ntap #key3\ntap #key6\ntap #stock_600036\nidle\nadvance 1\nidle\nexpect 招商银行(600036)\nadvance 3\nidle\nexpect level2 盘口\n"));
    steps.push_back(kit::TourStep::script("order-entry-filled", "tap #sellPrice4\ntap #quick1\nadvance 1\n"));
    steps.push_back(kit::TourStep::script("order-password", "tap #nextBtn\nidle\nadvance 1\n"));
    steps.push_back(kit::TourStep::script("order-placed", "type 123456\nidle\nadvance 2\nidle\nexpect 委托挂单成功\n"));
    steps.push_back(kit::TourStep::script("trading-position",
                                          "tap 实盘炒股\nidle\nadvance 7\nidle\nadvance 1\nexpect-screen MVRealTradingController\n"
                                          "expect 招商银行\n"));
    // Both groups of steps start on the trading screen, where trading-position leaves it, and both
    // end back on it. trading-left then pops from there.
    addTodayTourSteps(steps);
    addPositionTourSteps(steps);
    steps.push_back({"trading-left", leave});
}
