/*
 * Adds recharge steps that build the wallet's recharge screens directly from a fixed model rather
 * than reaching them through the service. A step that starts the form afresh first closes what the
 * step before presented, then presents a new form. Later screens are pushed onto the stack around
 * that form, and script steps type into whatever screen is showing. The confirmation step replaces
 * the stored user with one whose cell number is known and keeps the old value, and the last step
 * writes it back. So these steps must run in this order, through to the last one.
 */
#include "tour/RechargeTour.h"

#include <memory>

#include "account/CompletionChain.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/MVRechargeController.h"
#include "wallet/MVRechargeFailController.h"
#include "wallet/MVRechargeModel.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/MVRechargingController.h"

namespace {

// The recharge data as the service sends them for a card of 招商银行; the
// screens are opened with them, so the tour needs no SMS code.
std::shared_ptr<MVRechargeModel> demoModel() {
    // Each call makes a new model, so a change one screen makes to its own model does not reach a
    // screen built later from demoModel.
    auto model = std::make_shared<MVRechargeModel>();
    model->amount = "12860.5";
    model->maxLimitPerDay = "500000";
    model->maxLimitPerTime = "50000";
    model->minRechargeLimit = "100";
    model->bankName = "招商银行";
    model->endNumber = "5678";
    model->cell = "13912345678";
    model->buyAmount = "3000";
    return model;
}

// The confirmation shows the saved user's number; what the store held is put back at the end.
kit::Json& savedUser() {
    // The static keeps the stored user across steps. recharge-confirm fills it and recharge-closed
    // writes it back; if recharge-confirm has not run, it still holds a default Json.
    static kit::Json user;
    return user;
}

void closeRecharge(kit::Driver& driver) {
    // Dismisses the top screen without animation. When nothing is on top, this only advances the
    // driver.
    if (auto top = driver.topViewController()) top->dismissViewControllerAnimated(false);
    driver.advance(1);
}

void presentForm(kit::Driver& driver, std::shared_ptr<MVRechargeController> form) {
    auto top = driver.topViewController();
    // Without a top screen there is nothing to present from, so the step fails here instead of
    // going on.
    if (!top) throw kit::DriverError("no screen to present the recharge from");
    // pushOnTop later needs the top screen to sit in a navigation stack, and it relies on the form
    // presented here to give it one.
    CompletionChain::presentInNewStack(*top, std::move(form));
    driver.advance(1);
    driver.expectScreen("MVRechargeController");
}

void pushOnTop(kit::Driver& driver, std::shared_ptr<kit::ViewController> screen) {
    auto top = driver.topViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // This throws when, for example, closeRecharge ran last or the form was never presented.
    if (!nav) throw kit::DriverError("the recharge stack is not showing");
    nav->pushViewController(std::move(screen), true);
    driver.advance(1);
}

}  // namespace

void addRechargeTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"recharge-form", [](kit::Driver& driver) {
                         auto form = std::make_shared<MVRechargeController>();
                         form->setRechargeModel(demoModel());
                         presentForm(driver, form);
                     }});
    // Types into the form left by recharge-form. 3000 matches the model's buyAmount.
    steps.push_back(kit::TourStep::script("recharge-form-filled", "tap #amountField\ntype 3000\n"));
    steps.push_back({"recharge-form-owed", [](kit::Driver& driver) {
                         closeRecharge(driver);
                         auto form = std::make_shared<MVRechargeController>();
                         form->setRechargeModel(demoModel());
                         // The owed variant sets the ensurance-cash flag, an amount of 2345.6 and
                         // a loan id. The check below expects 2,346.00 for that amount, so it is
                         // shown rounded up to a whole number with two decimals.
                         form->setHasEnsuranceCash(true);
                         form->setAmount("2345.6");
                         form->setLoanId("tour");
                         presentForm(driver, form);
                         driver.expect("2,346.00");
                     }});
    steps.push_back({"recharge-confirm", [](kit::Driver& driver) {
                         closeRecharge(driver);
                         auto& store = kit::UserDefaults::standard();
                         // Kept before overwriting so recharge-closed can write it back. A stored
                         // value that is not an object is replaced by a fresh object rather than
                         // edited.
                         savedUser() = store.get("user");
                         kit::Json user = savedUser().is_object() ? savedUser() : kit::Json::object();
                         user["cell"] = "13912345678";
                         store.set("user", user);
                         auto form = std::make_shared<MVRechargeController>();
                         form->setRechargeModel(demoModel());
                         presentForm(driver, form);
                         auto confirm = std::make_shared<MVConformPaymentController>();
                         confirm->setOrderId("R-tour");
                         confirm->setNeedVerifyPassword("1");
                         // Shares the form's own model rather than a new demoModel, so the
                         // confirmation holds the same object as the form beneath it.
                         confirm->setRechargeModel(form->rechargeModel());
                         pushOnTop(driver, confirm);
                         driver.expectScreen("MVConformPaymentController");
                     }});
    // Fills the access code and presses confirm, then types into the trade-password prompt. The
    // next step closes that prompt.
    steps.push_back(kit::TourStep::script("recharge-confirm-prompt",
                                          "tap #accessCodeField\ntype 246810\ntap #confirmBtn\nadvance 1\n"
                                          "type 13\n"));
    steps.push_back({"recharge-progress", [](kit::Driver& driver) {
                         // The prompt is closed without handing a password over.
                         auto confirm = std::dynamic_pointer_cast<MVConformPaymentController>(
                             driver.topViewController());
                         // If the top screen is something else, or no prompt is open, the removal
                         // is skipped and the progress screen is still pushed.
                         if (confirm)
                             if (auto prompt = confirm->tradePwdAlertView()) prompt->removeTheView();
                         driver.advance(1);
                         auto recharging = std::make_shared<MVRechargingController>();
                         recharging->setOrderId("R-tour");
                         recharging->setRechargeModel(demoModel());
                         pushOnTop(driver, recharging);
                         driver.expectScreen("MVRechargingController");
                     }});
    steps.push_back({"recharge-failed", [](kit::Driver& driver) {
                         // Pushed on top of the progress screen: the stack keeps growing until
                         // recharge-closed dismisses it.
                         pushOnTop(driver, std::make_shared<MVRechargeFailController>());
                         driver.expectScreen("MVRechargeFailController");
                     }});
    steps.push_back({"recharge-result", [](kit::Driver& driver) {
                         auto result = std::make_shared<MVRechargeResultController>();
                         result->setIsRechargeType(true);
                         result->setRechargeModel(demoModel());
                         pushOnTop(driver, result);
                         driver.expectScreen("MVRechargeResultController");
                     }});
    steps.push_back({"recharge-closed", [](kit::Driver& driver) {
                         // Closes the screens before the saved user is written back.
                         closeRecharge(driver);
                         // A null value removes the key again.
                         kit::UserDefaults::standard().set("user", savedUser());
                     }});
}
