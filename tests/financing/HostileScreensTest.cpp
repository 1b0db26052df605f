/*
 * Hands each financing screen, as a name and a setup lambda, to
 * apptest::checkScreensUnderHostileReplies, which the test names say must find them holding up
 * under hostile server replies. Both tests sign in and mark the network as up before the checks;
 * the first also sets the speed capital first-see flag. Every setup pushes its screen above a
 * fresh MVStockCapitalController through apptest::showPushed, except my financing, which is shown
 * on its own, and the loan screens first receive one loan record.
 */
#include <gtest/gtest.h>

#include "financing/MVAddBailController.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVHistoryRecordsController.h"
#include "financing/MVInterestController.h"
#include "financing/MVRenewalEnsureController.h"
#include "financing/MVRepaymentDetailController.h"
#include "financing/MVSuperLeverController.h"
#include "financing/MVWarningController.h"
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
                 // The pay principal screen is preset with months, amount and lever text so its
                 // form has values to work with under each reply.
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
                 // Settling first lets the screen finish showing before finish is pressed, so the
                 // list reload it triggers also meets the reply under test.
                 w.settle(0);
                 result->finishBtnClick();
             }},
        });
}

// The screens that manage a loan once it exists, and the two the home screen's status opens.
TEST_F(HostileScreensTest, LoanScreensHoldUnderHostileReplies) {
    world->signIn();
    defaults().set("networkStatus", true);
    // One loan with status 2, 12000 lent and 5 days left is copied into every loan screen's setup.
    MVLoansModel loan;
    loan.id = "7";
    loan.status = "2";
    loan.borrowMoney = "12000";
    loan.leftRepaymentDays = "5";
    // Wraps a factory so each run builds a fresh screen and hands it the loan before it is shown.
    auto withLoan = [loan](auto screen) {
        return [loan, screen](AppWorld& w) {
            auto shown = screen();
            shown->setLoansModel(loan);
            apptest::showPushed(w, std::make_shared<MVStockCapitalController>(), shown);
        };
    };
    // Does the same for screens that take no loan, pushing a freshly made screen each run.
    auto pushed = [](auto make) {
        return [make](AppWorld& w) { apptest::showPushed(w, std::make_shared<MVStockCapitalController>(), make()); };
    };
    apptest::checkScreensUnderHostileReplies(
        *world,
        {
            {"loan detail", withLoan([] { return std::make_shared<MVCapitalDetailController>(); })},
            {"renewal", withLoan([] { return std::make_shared<MVRenewalEnsureController>(); })},
            {"repayment", withLoan([] { return std::make_shared<MVRepaymentDetailController>(); })},
            {"history", pushed([] { return std::make_shared<MVHistoryRecordsController>(); })},
            {"smart add-financing", pushed([] { return std::make_shared<MVSuperLeverController>(); })},
            {"fee confirmation",
             pushed([] {
                 auto fee = std::make_shared<MVInterestController>();
                 // The fee confirmation is given months and an amount so its quote request has
                 // values to send.
                 fee->setMonths("1,3");
                 fee->setAmount("5000");
                 return fee;
             })},
            {"warning", pushed([] { return std::make_shared<MVWarningController>(); })},
            {"add margin", pushed([] { return std::make_shared<MVAddBailController>(); })},
        });
}

}  // namespace
