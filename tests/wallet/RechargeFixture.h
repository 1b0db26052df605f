/*
 * Gives each recharge test a signed-in user with a complete account and a set balance on the demo
 * service, plus a plain root screen for the recharge stack to be presented from. Tests build a
 * model with `model`, present the form through `present`, `presentForm` or `presentDemoForm`,
 * drive it with `typeAmount` and `order`, and then inspect the server log with `last` and the
 * presented stack with `stackIsUp` and `stackDepth`. Two observations record the `refreshAccount`
 * and `gotoStockCapitalNotification` notifications into `refreshAccountCount` and
 * `gotoStockCapital` for the tests to compare.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CompletionChain.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "standin/DemoUsers.h"
#include "support/AppWorld.h"
#include "wallet/MVRechargeController.h"
#include "wallet/MVRechargeModel.h"

namespace rechargetest {

inline constexpr const char* kToken = "tok-recharge";
inline constexpr const char* kCell = "13812345678";
inline constexpr const char* kCode = "246810";
inline constexpr const char* kTradePassword = "135790";

// A signed-in user whose account is complete (card of 招商银行 ending 5678) on
// the demo service, and a plain root screen the recharge stack is presented from.
class RechargeFixture : public apptest::AppTest {
protected:
    // `stackIsUp` and `stackDepth` both read what this screen presents, so every stack under test
    // must be presented from it.
    std::shared_ptr<ZTBaseController> root;
    std::shared_ptr<MVRechargeController> form;
    // The userInfo of each `gotoStockCapitalNotification`, in the order the notifications arrive;
    // tests compare the whole vector.
    std::vector<kit::Json> gotoStockCapital;
    // Raised by one for each `refreshAccount` notification and never reset here, so derived
    // fixtures zero it themselves when they need a fresh count.
    int refreshAccountCount = 0;

    RechargeFixture() : AppTest({.demoService = true}) {}

    void SetUp() override {
        defaults().set("networkStatus", true);
        world->signIn(kToken, kCell);
        world->addCompleteDemoUser(kCell, kToken, kTradePassword, kCode);
        // Runs after `addCompleteDemoUser` because `setBalance` reads the account for `kToken`
        // back and stores it again.
        setBalance("1234.5");

        root = std::make_shared<ZTBaseController>();
        root->setTitle("我的账户");
        world->show(root);
        // Each observation stays registered only as long as its member holds it, which is why
        // `TearDown` resets them.
        refreshAccount_ = kit::Observation(this, "refreshAccount", nullptr,
                                           [this](const kit::Notification&) { ++refreshAccountCount; });
        gotoStock_ = kit::Observation(this, "gotoStockCapitalNotification", nullptr,
                                      [this](const kit::Notification& n) { gotoStockCapital.push_back(n.userInfo); });
    }
    void TearDown() override {
        // The observations go first so that no notification posted while the screens are released
        // reaches the fixture's counters.
        refreshAccount_.reset();
        gotoStock_.reset();
        form.reset();
        root.reset();
    }

    standin::DemoUsers& users() { return world->demo->users(); }
    void setBalance(const char* available) {
        // Starts from the stored account and rewrites only the token, cell and available money, so
        // the other fields are left as they were when `addAccount` stores it again.
        standin::DemoService::Account a = world->demo->account(kToken);
        a.token = kToken;
        a.cell = kCell;
        a.availableMoney = available;
        world->demo->addAccount(a);
    }

    // Limits and balance are decimal strings, as the service sends them; the bank and card tail
    // match the fixture's user. For example, `model("100", "50000", "500000")` gives a form that
    // takes 100 to 50000 yuan per recharge.
    static std::shared_ptr<MVRechargeModel> model(const char* min, const char* perTime, const char* perDay,
                                                  const char* balance = "1234.5") {
        auto m = std::make_shared<MVRechargeModel>();
        m->minRechargeLimit = min;
        m->maxLimitPerTime = perTime;
        m->maxLimitPerDay = perDay;
        m->amount = balance;
        m->bankName = "招商银行";
        m->endNumber = "5678";
        return m;
    }

    // Presents the form, as its openers do, as the root of a new stack.
    void present(std::shared_ptr<MVRechargeController> screen) {
        form = std::move(screen);
        // `settle` runs the loop so the presentation has finished before any test reads the form.
        CompletionChain::presentInNewStack(*root, form);
        settle();
    }
    void presentForm(std::shared_ptr<MVRechargeModel> m) {
        auto screen = std::make_shared<MVRechargeController>();
        screen->setRechargeModel(std::move(m));
        present(screen);
    }
    // The form with the service's own recharge data.
    void presentDemoForm() { present(std::make_shared<MVRechargeController>()); }

    // The amount as an input method commits it: any text reaches the checks.
    void typeAmount(const std::string& text) {
        world->driver().tapId("amountField");
        // Empty text only focuses the field, so pressing afterwards checks an empty amount.
        if (!text.empty()) {
            world->driver().compose(text);
            world->driver().commit();
        }
    }
    // Checks nothing itself: callers read the notice or count the requests to see whether the
    // order went out.
    void order(const std::string& amount) {
        typeAmount(amount);
        world->driver().tap("快捷充值");
        settle();
    }

    // The parameters of the last request to method and path.
    std::optional<standin::LoggedRequest> last(const std::string& method, const std::string& path) const {
        // Keeps overwriting `found`, so the latest matching request wins, and the result is empty
        // when there is none. Paths are stored with a leading slash, so callers pass
        // "trade/recharge".
        std::optional<standin::LoggedRequest> found;
        for (const auto& r : world->server.requests())
            if (r.method == method && r.path == "/" + path) found = r;
        return found;
    }
    bool stackIsUp() const { return root->presentedViewController() != nullptr; }
    std::size_t stackDepth() const {
        // Zero both when nothing is presented and when the presented screen is not a navigation
        // controller.
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
        return nav ? nav->viewControllers().size() : 0;
    }

private:
    kit::Observation refreshAccount_;
    kit::Observation gotoStock_;
};

}  // namespace rechargetest
