#include "tour/WalletTour.h"

#include <memory>

#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/Window.h"
#include "tour/MovementTour.h"

namespace {

// The account is shown from a stored reply, offline, so the tour needs no SMS
// code; what the store held before is put back at the end.
struct SavedEntries {
    kit::Json user;
    kit::Json userIndex;
};

SavedEntries& saved() {
    static SavedEntries entries;
    return entries;
}

// Whatever the last stop left open.
void openMenu(kit::Driver& driver) {
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    if (!side) throw kit::DriverError("the shell is not showing");
    side->presentLeftMenuViewController(false);
    driver.advance(1);
}

void showDemoAccount(kit::Driver& driver) {
    auto& store = kit::UserDefaults::standard();
    saved().user = store.get("user");
    saved().userIndex = store.get("UserIndex");
    store.set("user", kit::Json{{"api_token", "tour"}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    store.set("UserIndex",
              kit::Json{{"success", true},
                        {"data",
                         {{"userAccountStatus", "0"},
                          {"asset",
                           // The demo service's showcase wallet at yesterday's closes: the
                           // 89000 its loans lent and its four holdings' value.
                           {{"availableMoney", "12860.5"}, {"frozenMoney", "0"}, {"borrowMoney", "89000"},
                            {"stockValue", "100801"}}}}}});
    driver.setNetwork(false);
    openMenu(driver);
    driver.tap("我的账户");
    driver.advance(1);
    driver.expectScreen("MVMyAccountController");
    driver.expect("12,860.50元");
    // Past the offline notice.
    driver.advance(3);
}

void restore(kit::Driver& driver) {
    driver.tap("知道了");
    driver.advance(1);
    // A null value removes the key again.
    kit::UserDefaults::standard().set("user", saved().user);
    kit::UserDefaults::standard().set("UserIndex", saved().userIndex);
    driver.setNetwork(true);
    openMenu(driver);
    driver.tap("首页");
    driver.advance(1);
}

}  // namespace

void addWalletTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"my-account", showDemoAccount});
    steps.push_back(kit::TourStep::script("my-account-available", "tap 可用余额\nadvance 1\nexpect 知道了\n"));
    steps.push_back({"my-account-left", restore});
    addMovementTourSteps(steps);
}
