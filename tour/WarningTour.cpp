/*
 * Adds tour stops that sign a demo user in under a chosen phone number, so the demo service makes
 * the account stand as that number says, and then follow the home header's status pill to the
 * screen it opens. homeAs sets up the demo account, swaps the stored user, brings the home stack
 * back to its root and posts refreshHome so the header reloads; the scripted stops then tap
 * #homeStatus and check the screen that opens. The user stored before the tour is taken by the
 * first homeAs only and put back by leave, so leave has to come after every homeAs.
 */
#include "tour/WarningTour.h"

#include <memory>
#include <optional>

#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "tour/TradingTour.h"

namespace {

// The same token goes to the demo service and into the stored user, so the home screen's requests
// reach the demo account.
constexpr const char* kTourToken = "tour-warning";

// What the store held before the tour signed its own user in; no one
// signed in is kept as a null user, so taken once.
std::optional<kit::Json>& savedUser() {
    static std::optional<kit::Json> user;
    return user;
}

// The home screen of a user whose account stands as `cell` makes it.
void homeAs(kit::Driver& driver, const WarningTourAccount& account, const char* cell, const char* pill) {
    // Without a demo service there is no account to stand at risk, so the stop fails at once.
    if (!account) throw kit::DriverError("the warning tour needs the demo service");
    account(kTourToken, cell);
    auto& store = kit::UserDefaults::standard();
    // Only the first call takes the store's user: by the second homeAs the store holds the tour's
    // own user, which must not be the one restored.
    if (!savedUser()) savedUser() = store.get("user");
    store.set("user", kit::Json{{"api_token", kTourToken}, {"has_register", "1"}, {"cell", cell},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    // A side menu left open would cover home; it is closed without animation so the next advance
    // already sees home.
    if (auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController()))
        side->hideMenuViewController(false);
    homeStack(driver)->popToRootViewControllerAnimated(false);
    // The home screen reloads its header on this notification, which is how the pill picks up the
    // new user's standing.
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    driver.advance(1);
    // The idle lies between two advances so the header's reply can arrive and be drawn before the
    // pill text is checked.
    driver.idle();
    driver.advance(1);
    driver.expectScreen("MVHomeViewController");
    driver.expect(pill);
}

void leave(kit::Driver& driver) {
    // Whatever screen the last stop opened is dropped before the user is put back.
    homeStack(driver)->popToRootViewControllerAnimated(false);
    // A null value removes the key again.
    kit::UserDefaults::standard().set("user", savedUser().value_or(kit::Json()));
    // Reset so a later run of the tour takes the store afresh instead of restoring this run's
    // user.
    savedUser().reset();
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    driver.advance(1);
}

}  // namespace

// Two accounts in turn: the first opens the warning screen from its pill, the second the
// add-margin screen; leave then undoes both sign-ins.
void addWarningTourSteps(std::vector<kit::TourStep>& steps, WarningTourAccount account) {
    steps.push_back({"home-warning", [account](kit::Driver& d) { homeAs(d, account, "13900000001", "预警"); }});
    steps.push_back(kit::TourStep::script(
        "warning", "tap #homeStatus\nadvance 1\nidle\nadvance 1\nexpect-screen MVWarningController\nexpect 天\n"));
    steps.push_back({"home-risk", [account](kit::Driver& d) { homeAs(d, account, "13900000002", "风险"); }});
    steps.push_back(kit::TourStep::script(
        "add-margin",
        "tap #homeStatus\nadvance 1\nidle\nadvance 1\nexpect-screen MVAddBailController\nexpect 海通证券\n"));
    steps.push_back({"warning-left", leave});
}
