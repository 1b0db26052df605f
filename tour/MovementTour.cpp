/*
 * Walks the wallet against a demo partner account. signInPartner calls the seeder set through
 * setTourPartnerSeeder to make a partner, stores its token as the user and opens withdrawal from
 * my account. Scripted stops enter an amount, type the trade password and reach the result, then
 * show the fee help and the fee rules. openRecords closes the withdrawal stack and opens the funds
 * records, while openCommissions and closeRules show the super partner page behind its first-entry
 * rules. restore writes back the user saved by signInPartner. The seeder must be set before the
 * first stop runs.
 */
#include "tour/MovementTour.h"

#include <memory>

#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "wallet/MVAboutWithdrawalFeesController.h"

namespace {

// The cell, password and invite code go to the seeder, and the stored user repeats the cell and
// the invite code.
constexpr const char* kCell = "13800138000";
// The demo partner's own trade password, typed into the prompt by the tour.
constexpr const char* kTradePassword = "135790";
constexpr const char* kInviteCode = "MV8K2Q";

// A function-local static that stays empty until setTourPartnerSeeder is called.
TourPartnerSeeder& seeder() {
    static TourPartnerSeeder s;
    return s;
}

kit::Json& savedUser() {
    static kit::Json user;
    return user;
}

void openMenu(kit::Driver& driver) {
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(driver.window().rootViewController());
    if (!side) throw kit::DriverError("the shell is not showing");
    side->presentLeftMenuViewController(false);
    driver.advance(1);
}

void signInPartner(kit::Driver& driver) {
    // An unset seeder fails the first stop, and an empty token means the service made no partner.
    if (!seeder()) throw kit::DriverError("the wallet stops need the demo service");
    const std::string token = seeder()(kCell, kTradePassword, kInviteCode);
    if (token.empty()) throw kit::DriverError("the demo service made no partner");
    auto& store = kit::UserDefaults::standard();
    savedUser() = store.get("user");
    store.set("user", kit::Json{{"api_token", token}, {"has_register", "1"}, {"cell", kCell},
                                {"name", "王小明"}, {"nick", "王小明"}, {"inviteCode", kInviteCode}});
    openMenu(driver);
    driver.tap("我的账户");
    // Alternating idle and advance lets the screen's requests finish and its transition settle
    // before the screen is checked.
    driver.idle();
    driver.advance(2);
    driver.idle();
    driver.expectScreen("MVMyAccountController");
    driver.tap("#withdrawals");
    driver.idle();
    driver.advance(2);
    driver.expectScreen("MVEnchashmentController");
    driver.expect("可提现金额(元)");
}

void pushFeeRules(kit::Driver& driver) {
    auto top = driver.topViewController();
    if (!top || !top->navigationController()) throw kit::DriverError("no stack to push the fee rules onto");
    top->navigationController()->pushViewController(std::make_shared<MVAboutWithdrawalFeesController>(), true);
    driver.advance(1);
    driver.expect("1.为什么要收取手续费？");
}

// Back to my account from whatever the withdrawal stack shows.
void openRecords(kit::Driver& driver) {
    auto top = driver.topViewController();
    if (!top || !top->navigationController()) throw kit::DriverError("no withdrawal stack to close");
    // Dismissing through the navigation controller closes the whole presented withdrawal stack and
    // returns to my account.
    top->navigationController()->dismissViewControllerAnimated(true);
    driver.idle();
    driver.advance(2);
    driver.idle();
    driver.expectScreen("MVMyAccountController");
    driver.tap("充值提现记录");
    driver.idle();
    driver.advance(2);
    driver.idle();
    driver.expectScreen("MVFundsDetailController");
    driver.expect("审核失败");
}

void openCommissions(kit::Driver& driver) {
    // With the flag removed, the commissions page opens with its rules over it, which closeRules
    // then dismisses.
    kit::UserDefaults::standard().remove("firstEnterCommissions");
    openMenu(driver);
    driver.tap("超级合伙人");
    driver.idle();
    driver.advance(2);
    driver.idle();
    driver.expectScreen("MVWebController");
    driver.expect("规则说明");
}

void closeRules(kit::Driver& driver) {
    auto rules = driver.topViewController();
    // The screen name is checked first, so the dismiss cannot close some other screen.
    if (!rules || driver.topScreen() != "MVWebController") throw kit::DriverError("the rules are not showing");
    rules->dismissViewControllerAnimated(true);
    driver.idle();
    driver.advance(1);
    driver.idle();
    driver.expect("我的邀请码");
}

void restore(kit::Driver& driver) {
    kit::UserDefaults::standard().set("user", savedUser());
    openMenu(driver);
    driver.tap("首页");
    driver.advance(1);
}

}  // namespace

// Replaces any earlier seeder, moving the given one in.
void setTourPartnerSeeder(TourPartnerSeeder s) { seeder() = std::move(s); }

void addMovementTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"wallet-withdrawal", signInPartner});
    steps.push_back(kit::TourStep::script("wallet-withdrawal-preview",
                                          "tap #amountField\ntype 12000\nadvance 1\nexpect 收取手续费\n"));
    steps.push_back(kit::TourStep::script("wallet-withdrawal-password", "tap 绑定银行卡\nadvance 1\ntap #nextBtn\nadvance 1\n"));
    // Built from pieces so the password constant is the text typed into the prompt.
    steps.push_back(kit::TourStep::script(
        "wallet-withdrawal-detail",
        {"type ", kTradePassword, "\nadvance 2\nidle\nadvance 1\nexpect-screen MVRechargeResultController\n"}));
    steps.push_back(kit::TourStep::script("wallet-withdrawal-fee-help",
                                          "tap #finishBtn\nadvance 2\nidle\ntap #withdrawals\nidle\nadvance 2\n"
                                          "tap #withdrawals_question\nidle\nadvance 2\nexpect 关于提现手续费\n"));
    steps.push_back({"wallet-fee-rules", pushFeeRules});
    steps.push_back({"wallet-records", openRecords});
    steps.push_back(kit::TourStep::script("wallet-records-recharge",
                                          "tap 交易中\nidle\nadvance 1\nexpect 充值处理中\n"));
    steps.push_back(kit::TourStep::script("wallet-records-withdrawal",
                                          "tap #common_back_gray\nadvance 1\ntap 代付失败\nidle\nadvance 1\n"
                                          "expect 提现详情\n"));
    steps.push_back({"wallet-commissions-rules", openCommissions});
    steps.push_back({"wallet-commissions", closeRules});
    // Pulls up to load more rows, then waits for the requests to finish.
    steps.push_back(kit::TourStep::script("wallet-commissions-more", "pull-up\nidle\nadvance 1\nidle\n"));
    steps.push_back({"wallet-movements-done", restore});
}
