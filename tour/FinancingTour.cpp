/*
 * Drives the financing form offline. openForm saves three store entries and replaces them with a
 * placeholder user, stored terms and no first-visit flag. It then turns the network off and pushes
 * the form with a preset total. fillForm and the scripts enter an amount and a lever, then walk to
 * the fee confirmation and the period picker. showFundraising pushes a result screen built
 * locally, and restore writes the saved entries back and turns the network on. The entries live in
 * a static shared by openForm and restore, so restore brings back only what the latest openForm
 * saved.
 */
#include "tour/FinancingTour.h"

#include <memory>

#include "financing/MVFundraisingController.h"
#include "financing/MVSpeedCapitalController.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationController.h"

namespace {

// The terms are read from a stored reply, offline, so the tour needs no
// account of the demo service; the interest quote asks the service itself.
// What the store held before is put back at the end.
struct SavedEntries {
    kit::Json user;
    kit::Json terms;
    kit::Json firstSee;
};

SavedEntries& saved() {
    static SavedEntries entries;
    return entries;
}

// Builds a reply shaped like the service's terms: three amount bounds, each with levers 1 to 4.
// For example, bound "10000" with lever 1 gives {lever "1", rate "0.015", isHot "0"}. At every
// bound, lever 2 is the only entry marked hot.
kit::Json storedTerms() {
    kit::Json levers = kit::Json::object();
    const char* bounds[] = {"10000", "50000", "200000"};
    // Row t belongs to bounds[t]. At the same lever, each higher bound lowers the rate by 0.001.
    const char* rates[3][4] = {{"0.015", "0.016", "0.017", "0.018"},
                               {"0.014", "0.015", "0.016", "0.017"},
                               {"0.013", "0.014", "0.015", "0.016"}};
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 4; ++k)
            levers[bounds[t]][std::to_string(k + 1)] = {
                {"lever", std::to_string(k + 1)}, {"rate", rates[t][k]}, {"isHot", k == 1 ? "1" : "0"}};
    return {{"success", true},
            {"message", ""},
            {"data",
             {{"warnLimit", "0.7"}, {"closeLimit", "0.6"}, {"freeInterestTip", "首月免息，次月起按月计息"},
              {"maxRechargeLoanBorrowMoney", "1000000"}, {"minRechargeLoanMargin", "2000"}, {"months", "1,2,3"},
              {"levers", levers}}}};
}

std::shared_ptr<kit::NavigationController> stack(kit::Driver& driver) {
    auto top = driver.topViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // Throws instead of returning null, so callers can push without checking.
    if (!nav) throw kit::DriverError("no navigation stack to push onto");
    return nav;
}

void openForm(kit::Driver& driver) {
    auto& store = kit::UserDefaults::standard();
    // All three entries are read before any write, so restore gets them exactly as they were.
    saved() = {store.get("user"), store.get("NewRechargeLoan"), store.get(MVSpeedCapitalController::kFirstSeeKey)};
    store.set("user", kit::Json{{"api_token", "tour"}, {"has_register", "1"}, {"cell", "13912345678"},
                                {"name", ""}, {"nick", "王小明"}, {"inviteCode", ""}});
    store.set("NewRechargeLoan", storedTerms());
    // With the key gone, the form counts as a first visit and shows its cover, which fillForm taps
    // away.
    store.remove(MVSpeedCapitalController::kFirstSeeKey);
    // With the network off, the form works from the stored terms written just above.
    driver.setNetwork(false);
    auto form = std::make_shared<MVSpeedCapitalController>();
    form->setTotalBorrowMoney("20000.00");
    stack(driver)->pushViewController(form, true);
    driver.advance(1);
    driver.expectScreen("MVSpeedCapitalController");
    // Past the offline notice; the first visit's cover is up.
    driver.advance(3);
}

void fillForm(kit::Driver& driver) {
    driver.tap("#speedCapitalCover");
    driver.advance(1);
    driver.tap("#amountField");
    // Four backspaces clear the field before "5000" is typed; the code assumes the field holds no
    // more than four characters.
    for (int i = 0; i < 4; ++i) driver.backspace();
    driver.type("5000");
    // Tapping the label takes focus out of the amount field, so the typed amount is taken before
    // the lever is chosen.
    driver.tap("配资借款金额");
    driver.advance(1);
    driver.tap("#lever3");
    driver.advance(1);
    // 5000 at lever 3 gives 15,000.00元, the same figure the fundraising stop checks.
    driver.expect("15,000.00元");
}

void showFundraising(kit::Driver& driver) {
    MVLoanResultModel result;
    // The result model is filled in by hand, so the screen needs no reply. loanMoney matches the
    // 15,000 reached in fillForm.
    result.id = "201612140017";
    result.loanMoney = "15000";
    auto screen = std::make_shared<MVFundraisingController>();
    screen->setLoanResultModel(result);
    stack(driver)->pushViewController(screen, true);
    driver.advance(1);
    driver.expect("15,000.00元");
}

void restore(kit::Driver& driver) {
    driver.tap("#finishBtn");
    driver.advance(1);
    // The pop is not animated, so the form and its screens are gone before the store is reset.
    stack(driver)->popToRootViewControllerAnimated(false);
    auto& store = kit::UserDefaults::standard();
    // A null value removes the key again.
    store.set("user", saved().user);
    store.set("NewRechargeLoan", saved().terms);
    store.set(MVSpeedCapitalController::kFirstSeeKey, saved().firstSee);
    // The network comes back only after every saved entry is written back.
    driver.setNetwork(true);
    driver.advance(1);
}

}  // namespace

void addFinancingTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"speed-capital-first-visit", openForm});
    steps.push_back({"speed-capital-filled", fillForm});
    steps.push_back(kit::TourStep::script("pay-principal",
                                          "tap #nextBtn\nadvance 2\nidle\nexpect-screen MVPayPrincipalController\n"
                                          "expect 确认配资费用\n"));
    steps.push_back(kit::TourStep::script("period-picker",
                                          "tap #capital_period\nadvance 1\nexpect-screen MVUsePeriodController\n"));
    steps.push_back(kit::TourStep::script("pay-principal-three-months",
                                          "tap 3个月(90天)\nadvance 1\nidle\nexpect 3个月(90天)\n"));
    steps.push_back({"fundraising", showFundraising});
    steps.push_back({"fundraising-done", restore});
}
