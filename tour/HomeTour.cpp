#include "tour/HomeTour.h"

#include <memory>
#include <string>

#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/Window.h"

namespace {

// The signed-in pictures come from stored replies, offline, so the tour needs
// no SMS code; they hold what the stand-in gives a new account in the window.
const char* const kKeys[] = {"user", "UserIndex", "LoansPage", "isFirstSeeMyCapital"};

kit::Json& saved() {
    static kit::Json entries = kit::Json::object();
    return entries;
}

long long dayMs(int days) { return static_cast<long long>(days) * 24 * 3600 * 1000; }

kit::Json loan(const char* id, const char* status, const char* borrowed, const char* margin, int leftDays) {
    // 1 March 2026 in Shanghai, as a repayment day a few weeks ahead.
    const long long march1 = 1772294400000LL;
    return {{"id", id},
            {"borrowMoney", borrowed},
            {"leftRepaymentDays", std::to_string(leftDays)},
            {"status", status},
            {"type", "1"},
            {"plannedRepaymentAt", std::to_string(march1 + dayMs(leftDays))},
            {"margin", margin},
            {"totalFee", "450.00"}};
}

kit::Json loansPage(kit::Json loans, const char* borrowed, const char* margin) {
    const std::string count = std::to_string(loans.size());
    return {{"success", true},
            {"data", {{"renewApplyAheadDays", "3"}, {"totalBorrowMoney", borrowed}, {"totalLoanCount", count},
                      {"totalMargin", margin}, {"hasLoan", !loans.empty()}, {"loans", std::move(loans)}}}};
}

// A home made anew through the menu, as it shows the store's user now.
void goHome(kit::Driver& driver) {
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    if (!side) throw kit::DriverError("the shell is not showing");
    // The home's loading indicator takes every tap until its requests are answered.
    driver.idle();
    side->presentLeftMenuViewController(false);
    driver.advance(1);
    driver.tap("首页");
    driver.advance(1);
    driver.expectScreen("MVHomeViewController");
    if (side->isLeftMenuVisible()) throw kit::DriverError("the menu stays open over the home");
}

// Whoever the steps before left signed in, and whatever home they left
// showing, the store is put aside until home-again.
void signOut(kit::Driver& driver) {
    auto& store = kit::UserDefaults::standard();
    for (const char* key : kKeys) saved()[key] = store.get(key);
    store.remove("user");
    goHome(driver);
    driver.idle();
    // The ticker of the newest loans runs.
    driver.advance(9);
    driver.expect("位用户在操盘");
    driver.expectNot("总资产");
}

void signInOffline(kit::Driver& driver) {
    auto& store = kit::UserDefaults::standard();
    store.set("user", kit::Json{{"api_token", "tour"}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    store.set("UserIndex",
              kit::Json{{"success", true},
                        {"data",
                         {{"userAccountStatus", "1"},
                          {"asset",
                           // One account: 68000 lent by the loans below (the one waiting for its
                           // money lends nothing), funds of 44860.50 under the warning line 47600.
                           {{"availableMoney", "12860.50"}, {"stockValue", "32000.00"}, {"frozenMoney", "2000.00"},
                            {"totalAsset", "46860.50"}, {"profitMoney", "-1820.40"}, {"profitRate", "-0.0538"},
                            {"borrowMoney", "68000.00"}}}}}});
    store.set("LoansPage", loansPage({loan("1001", "3", "30000.00", "10000.00", 70),
                                      loan("1002", "5", "20000.00", "5000.00", 2),
                                      loan("1003", "8", "10000.00", "5000.00", 0),
                                      loan("1004", "1", "8000.00", "2000.00", 30),
                                      loan("1005", "0", "6000.00", "2000.00", 60)},
                                     "68000.00", "22000.00"));
    store.remove("isFirstSeeMyCapital");
    driver.setNetwork(false);
    // Past the offline notice, which lies over the menu's first row.
    driver.advance(3);
    goHome(driver);
    driver.advance(3);
}

void restore(kit::Driver& driver) {
    auto& store = kit::UserDefaults::standard();
    // A null value removes the key again.
    for (const char* key : kKeys) store.set(key, saved().value(key, kit::Json()));
    driver.setNetwork(true);
    driver.back();
    driver.advance(1);
    goHome(driver);
}

}  // namespace

void addHomeTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"home-signed-out", signOut});
    steps.push_back({"home-signed-in", signInOffline});
    steps.push_back(kit::TourStep::script(
        "my-financing-guide", "tap 首次五千元免息\nadvance 1\nexpect-screen MVStockCapitalController\n"));
    steps.push_back(kit::TourStep::script("my-financing-guide-2", "tap #mycapitalCover\n"));
    steps.push_back(kit::TourStep::script("my-financing", "tap #mycapitalCover\nadvance 3\nexpect 逾期\n"));
    steps.push_back({"my-financing-empty", [](kit::Driver& driver) {
                         kit::UserDefaults::standard().set("LoansPage",
                                                           loansPage(kit::Json::array(), "0.00", "0.00"));
                         kit::NotificationCenter::defaultCenter().post("myCapitalPageReloadData");
                         driver.advance(3);
                     }});
    steps.push_back({"home-again", restore});
}
