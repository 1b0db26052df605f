/*
 * Opens each wallet screen while the service replies in hostile ways and checks that each one
 * holds, signed in and with the network marked up. Withdrawal, records and commissions are pushed
 * over a my-account screen, the way a user reaches them, while my account and recharge are shown
 * on their own.
 */
#include <gtest/gtest.h>

#include "support/HostileReplies.h"
#include "wallet/MVCommissionsController.h"
#include "wallet/MVEnchashmentController.h"
#include "wallet/MVFundsDetailController.h"
#include "wallet/MVMyAccountController.h"
#include "wallet/MVRechargeController.h"

namespace {

using apptest::AppWorld;

class HostileScreensTest : public apptest::AppTest {};

TEST_F(HostileScreensTest, WalletScreensHoldUnderHostileReplies) {
    world->signIn();
    defaults().set("networkStatus", true);
    // Each pushed case gets a new my-account screen beneath it, and make builds the pushed screen
    // on each call.
    auto above = [](auto make) {
        return [make](AppWorld& w) { apptest::showPushed(w, std::make_shared<MVMyAccountController>(), make()); };
    };
    apptest::checkScreensUnderHostileReplies(
        *world, {
                    {"my account", [](AppWorld& w) { w.show(std::make_shared<MVMyAccountController>()); }},
                    {"recharge", [](AppWorld& w) { w.show(std::make_shared<MVRechargeController>()); }},
                    {"withdrawal", above([] { return std::make_shared<MVEnchashmentController>(); })},
                    {"records", above([] { return std::make_shared<MVFundsDetailController>(); })},
                    {"commissions", above([] { return std::make_shared<MVCommissionsController>(); })},
                });
}

}  // namespace
