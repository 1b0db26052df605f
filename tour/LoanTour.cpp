/*
 * Walks loan details against a demo-service account. openList has the account callback prepare the
 * token's loans, stores a user carrying that token, marks the capital list's first visit as seen,
 * and pushes a new list controller that is kept in a static. Each detail stop pops back to that
 * list and pushes the detail of the first loan in the wanted status. The last stop closes the
 * failure screen, and restore pops to the root, drops the list and writes back the saved entries.
 * The detail stops read loans the list loaded after openList, so they must come after it.
 */
#include "tour/LoanTour.h"

#include <memory>
#include <string>

#include "financing/MVApplyFailController.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVRenewalEnsureController.h"
#include "financing/MVStockCapitalController.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

// The same token goes to the account callback and into the stored user's api_token, so the list
// loads that account's loans.
constexpr const char* kTourToken = "tour-loans";

struct Saved {
    kit::Json user;
    kit::Json firstSee;
    // Kept so openDetail can pop back to this exact instance and read its loans.
    std::shared_ptr<MVStockCapitalController> list;
};

Saved& saved() {
    static Saved s;
    return s;
}

std::shared_ptr<kit::NavigationController> stack(kit::Driver& driver) {
    auto top = driver.topViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav) throw kit::DriverError("no navigation stack to push onto");
    return nav;
}

void openList(kit::Driver& driver, const TradingTourAccount& account) {
    // An empty callback means there is no demo service, and the first stop throws.
    if (!account) throw kit::DriverError("the loan tour needs the demo service");
    account(kTourToken, "12860.50");
    auto& store = kit::UserDefaults::standard();
    saved().user = store.get("user");
    saved().firstSee = store.get(MVStockCapitalController::kFirstSeeKey);
    store.set("user", kit::Json{{"api_token", kTourToken}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    // Setting the flag to true marks the first visit as seen, so no cover hides the list's loans.
    store.set(MVStockCapitalController::kFirstSeeKey, true);
    // The home screen, whatever the tour left open over it.
    if (auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController()))
        side->hideMenuViewController(false);
    driver.advance(1);
    saved().list = std::make_shared<MVStockCapitalController>();
    stack(driver)->pushViewController(saved().list, false);
    driver.advance(2);
}

// The detail of the first listed loan in `status` (with at least `days` left).
void openDetail(kit::Driver& driver, const char* status, long long days = 0) {
    // Popping back first means each detail stop starts from the list, not from the detail the
    // previous stop opened.
    stack(driver)->popToViewController(saved().list, false);
    driver.advance(1);
    for (const auto& loan : saved().list->loansArray()) {
        // Statuses are compared as strings. leftRepaymentDays is read as an integer and must be at
        // least days; with days 3, for example, a trading loan with 2 days left is skipped. The
        // default of 0 lets any count of zero or more through.
        if (loan.status != status || kit::integerValue(loan.leftRepaymentDays) < days) continue;
        auto detail = std::make_shared<MVCapitalDetailController>();
        detail->setLoansModel(loan);
        stack(driver)->pushViewController(detail, true);
        driver.advance(2);
        driver.expect("配资详情");
        return;
    }
    // When no loan matches, the step fails instead of leaving the list on screen.
    throw kit::DriverError(std::string("no loan in status ") + status);
}

void restore(kit::Driver& driver) {
    stack(driver)->popToRootViewControllerAnimated(false);
    // Clears the static reference, so the next openList pushes a new list.
    saved().list.reset();
    auto& store = kit::UserDefaults::standard();
    // A null value removes the key again.
    store.set("user", saved().user);
    store.set(MVStockCapitalController::kFirstSeeKey, saved().firstSee);
    driver.advance(1);
}

}  // namespace

void addLoanTourSteps(std::vector<kit::TourStep>& steps, TradingTourAccount account) {
    steps.push_back({"loan-list", [account](kit::Driver& driver) { openList(driver, account); }});
    steps.push_back({"loan-detail-waiting", [](kit::Driver& driver) { openDetail(driver, "0"); }});
    // Asks for a trading loan with at least 3 days left; the next stop taps the renewal button on
    // this detail.
    steps.push_back({"loan-detail-trading", [](kit::Driver& driver) { openDetail(driver, "2", 3); }});
    steps.push_back(kit::TourStep::script("loan-renewal", "tap #addBtn\nadvance 2\nexpect 确认续借方案\n"));
    steps.push_back({"loan-detail-overdue", [](kit::Driver& driver) { openDetail(driver, "8"); }});
    steps.push_back(kit::TourStep::script("loan-repayment", "tap #seePaybackAmount\nadvance 2\nexpect 还款明细\n"));
    steps.push_back(kit::TourStep::script("loan-repayment-confirm", "tap #nextBtn\nadvance 1\n"));
    steps.push_back({"apply-fail", [](kit::Driver& driver) {
                         // Dismisses the alert left by the repayment confirmation through its left
                         // button before the failure screen is shown.
                         driver.tap("#alert.left");
                         driver.advance(1);
                         auto top = driver.topViewController();
                         // Presented modally over the current top screen, wrapped in its own
                         // navigation controller.
                         top->presentViewController(
                             std::make_shared<kit::NavigationController>(std::make_shared<MVApplyFailController>()),
                             true);
                         driver.advance(1);
                         driver.expect("申请失败");
                     }});
    steps.push_back({"apply-fail-done", [](kit::Driver& driver) {
                         driver.tap("#finishBtn");
                         driver.advance(1);
                         // restore runs only after finish has closed the failure screen, so
                         // popping to the root reaches the list's stack.
                         restore(driver);
                     }});
}
