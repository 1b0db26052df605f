/*
 * Extends FinancingTest for the loan screens: it routes the recharge query, counts reload-list
 * notifications and finds alerts on screen. loanRecord and ok build the JSON that tests hand to
 * the stubbed server.
 */
#pragma once
#include <memory>
#include <string>

#include "FinancingFixture.h"
#include "app/MVEnsureAlertView.h"
#include "app/MVInfoAlertView.h"
#include "financing/FinancingRoad.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/NotificationCenter.h"
#include "wallet/MVRechargeController.h"

namespace fintest {

// A running loan "L7": 10000 lent on a margin of 2000 at 1.5% a month.
inline kit::Json loanRecord(const kit::Json& status = "2", const kit::Json& days = "12", const char* id = "L7") {
    // status and days are JSON so tests can pass numbers, null or text; the other fields are fixed
    // text.
    return {{"id", id},
            {"borrowMoney", "10000"},
            {"repaymentAt", ""},
            {"leftRepaymentDays", days},
            {"status", status},
            {"type", "1"},
            {"interestStartAt", "1500000000000"},
            {"plannedRepaymentAt", "1502592000000"},
            {"margin", "2000"},
            {"totalFee", "150.00"},
            {"combinedRate", "0.015"},
            {"shouldRepaymentMoney", "12345.6"},
            {"borrowAt", "1500000000000"}};
}

// Wraps data in a successful reply with an empty message.
inline kit::Json ok(const kit::Json& data) { return {{"success", true}, {"message", ""}, {"data", data}}; }

// The loan screens over the list, the recharge gate open to the form.
class LoanTest : public FinancingTest {
protected:
    void SetUp() override {
        FinancingTest::SetUp();
        world->server.route("GET", "trade/recharge",
                            standin::StubReply::json(ok({{"amount", "100.00"}, {"notice", ""}, {"bankName", "招商银行"}})));
        // The observation is assigned after the base SetUp, so reloads posted while the base
        // builds the stack are not counted.
        reloads_ = kit::Observation(this, FinancingRoad::kReloadList, nullptr,
                                    [this](const kit::Notification&) { ++reloads; });
    }

    std::shared_ptr<MVInfoAlertView> infoAlert() const { return alert<MVInfoAlertView>("MVInfoAlertView"); }
    std::shared_ptr<MVEnsureAlertView> ensureAlert() const { return alert<MVEnsureAlertView>("MVEnsureAlertView"); }
    void tapId(const std::string& id) {
        world->driver().tap("#" + id);
        settle();
    }
    // The recharge form the gate opened, if any.
    std::shared_ptr<MVRechargeController> recharge() const { return top<MVRechargeController>(); }
    // True only when the top screen is the very list the fixture pushed, not any ListScreen.
    bool backAtList() const { return top<ListScreen>() == list; }

    int reloads = 0;

private:
    template <class A>
    std::shared_ptr<A> alert(const char* name) const {
        // When several alerts of the class are on screen the last one found is taken; none found
        // gives null.
        auto found = world->driver().findClass(name);
        return found.empty() ? nullptr : std::dynamic_pointer_cast<A>(found.back());
    }
    kit::Observation reloads_;
};

}  // namespace fintest
