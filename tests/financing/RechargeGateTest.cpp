/*
 * Tests MVRechargeGate::open. Given a screen and caller presets, it requests trade/recharge and
 * then presents an MVRechargeController. That controller carries the reply's bank name and exactly
 * the caller's presets, with fromSpeedCapital false. If the asking screen is destroyed before the
 * reply arrives, the request is still made once but nothing is presented.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FinancingFixture.h"
#include "financing/MVRechargeGate.h"
#include "wallet/MVRechargeController.h"

namespace {

using standin::StubReply;

// The gate as the other callers use it: the form opens with their presets only.
class RechargeGateTest : public fintest::FinancingTest {};

TEST_F(RechargeGateTest, TheFormOpensWithTheCallersPresets) {
    struct Case {
        const char* what;
        MVRechargeGate::Presets presets;
    };
    const Case cases[] = {
        {"a plain recharge", {}},
        {"a sum owed for a loan", {.hasEnsuranceCash = true, .amount = "1235", .loanId = "88"}},
    };
    // One route serves both cases. Here next_step is a string, while the second test sends it as a
    // number.
    world->server.route("GET", "trade/recharge",
                        StubReply::json({{"success", true}, {"next_step", "6"}, {"data", {{"bankName", "工商银行"}}}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MVRechargeGate::open(*list, c.presets);
        settle();
        auto recharge = top<MVRechargeController>();
        ASSERT_TRUE(recharge);
        EXPECT_EQ(recharge->rechargeModel()->bankName, "工商银行");
        EXPECT_EQ(recharge->hasEnsuranceCash(), c.presets.hasEnsuranceCash);
        EXPECT_EQ(recharge->amount(), c.presets.amount);
        EXPECT_EQ(recharge->loanId(), c.presets.loanId);
        EXPECT_FALSE(recharge->fromSpeedCapital());
        // The recharge form is presented over `list`, so dismissing it returns to the list before
        // the next case.
        list->dismissViewControllerAnimated(false);
        settle(0);
    }
}

// The asking screen may be gone when the reply comes: nothing opens then.
TEST_F(RechargeGateTest, AReplyForAScreenThatIsGoneOpensNothing) {
    world->server.route("GET", "trade/recharge", StubReply::json({{"success", true}, {"next_step", 6}}));
    auto screen = std::make_shared<fintest::ListScreen>();
    push(screen);
    MVRechargeGate::open(*screen, {});
    nav()->popViewControllerAnimated(false);
    // Drops the test's reference after popping, so the screen can be destroyed before settle()
    // delivers the reply.
    screen.reset();
    settle();
    EXPECT_FALSE(top<MVRechargeController>());
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 1u);
}

}  // namespace
