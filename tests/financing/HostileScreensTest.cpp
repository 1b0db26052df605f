#include <gtest/gtest.h>

#include "financing/MVFundraisingController.h"
#include "financing/MVPayPrincipalController.h"
#include "financing/MVSpeedCapitalController.h"
#include "financing/MVStockCapitalController.h"
#include "support/HostileReplies.h"

namespace {

using apptest::AppWorld;

class HostileScreensTest : public apptest::AppTest {};

TEST_F(HostileScreensTest, FinancingScreensHoldUnderHostileReplies) {
    world->signIn();
    defaults().set("networkStatus", true);
    defaults().set(MVSpeedCapitalController::kFirstSeeKey, true);
    apptest::checkScreensUnderHostileReplies(
        *world,
        {
            {"my financing", [](AppWorld& w) { w.show(std::make_shared<MVStockCapitalController>()); }},
            {"speed capital",
             [](AppWorld& w) {
                 apptest::showPushed(w, std::make_shared<MVStockCapitalController>(),
                                     std::make_shared<MVSpeedCapitalController>());
             }},
            {"pay principal",
             [](AppWorld& w) {
                 auto pay = std::make_shared<MVPayPrincipalController>();
                 pay->setMonths("1,3,12");
                 pay->setAmount("2000");
                 pay->setLever("3");
                 apptest::showPushed(w, std::make_shared<MVStockCapitalController>(), pay);
             }},
            // The result asks for nothing itself; finishing reloads the list under it.
            {"fundraising",
             [](AppWorld& w) {
                 auto result = std::make_shared<MVFundraisingController>();
                 result->setLoanResultModel(MVLoanResultModel::forSmartLoan("L-1", "5000"));
                 apptest::showPushed(w, std::make_shared<MVStockCapitalController>(), result);
                 w.settle(0);
                 result->finishBtnClick();
             }},
        });
}

}  // namespace
