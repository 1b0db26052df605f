/*
 * Ends a recharge flow. close posts the outcome only when a loan id is present, and then always
 * goes through dismissStack. dismissStack closes from the chain origin when the navigation root is
 * a recharge form that has one.
 */
#include "wallet/RechargeEnd.h"

#include "app/Service.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "wallet/MVRechargeController.h"

namespace RechargeEnd {

void close(kit::ViewController& screen, const std::string& loanId, Outcome outcome, const std::string& arrived) {
    if (!Service::whetherAnEmptyString(loanId)) {
        // kSucceededKey is false for Partly, Failed and Unsettled. Only Partly adds the arrived
        // text and only Failed adds the failed flag, so Unsettled posts false alone.
        kit::Json info = {{kSucceededKey, outcome == Outcome::Succeeded}};
        if (outcome == Outcome::Partly) info[kArrivedKey] = arrived;
        if (outcome == Outcome::Failed) info[kFailedKey] = true;
        kit::NotificationCenter::defaultCenter().post(kNotification, nullptr, info);
    }
    dismissStack(screen);
}

void dismissStack(kit::ViewController& screen) {
    const auto nav = screen.navigationController();
    const auto form = nav && !nav->viewControllers().empty()
                          ? std::dynamic_pointer_cast<MVRechargeController>(nav->viewControllers().front())
                          : nullptr;
    if (const auto origin = form ? form->chainOrigin() : nullptr) {
        origin->dismissViewControllerAnimated(true);
        return;
    }
    screen.dismissViewControllerAnimated(true);
}

}  // namespace RechargeEnd
