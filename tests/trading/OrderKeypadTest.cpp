// The order form under the keypad on the smallest screen: the quantity and
// the line saying how many may be bought or sold stand above it while the
// quantity is typed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TradeFixture.h"
#include "kit/ui/Keyboard.h"

namespace {

class OrderKeypadTest : public TradeFixture {
protected:
    OrderKeypadTest() : TradeFixture({.device = {320, 480}, .demoService = true}) {}

    static kit::Rect onScreen(const kit::View& view) { return view.convertRectTo(view.bounds(), nullptr); }
};

TEST_F(OrderKeypadTest, WhatMayBeBoughtOrSoldStaysAboveTheKeypad) {
    for (const bool buying : {true, false}) {
        SCOPED_TRACE(buying ? "buy" : "sell");
        auto entry = openEntry(buying, position("600000", "浦发银行", "1000"));
        world->driver().tap("#priceField");
        world->driver().type("10");
        settle(1);
        world->driver().tap("#countField");
        world->driver().type("100");
        settle(1);
        ASSERT_TRUE(entry->countField()->isFirstResponder());
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
        EXPECT_NE(entry->countLabel()->text().find(buying ? "当前可买入" : "当前可卖出"), std::string::npos);
        const double keypadTop = kit::Keyboard::shared().frame().y();
        const std::shared_ptr<kit::View> kept[] = {entry->countField(), entry->countLabel()};
        for (const auto& shown : kept) {
            SCOPED_TRACE(shown->className());
            EXPECT_LE(onScreen(*shown).maxY(), keypadTop + 1e-6);
            EXPECT_GE(onScreen(*shown).y(), 64 - 1e-6);  // below the bar
        }
        entry->view()->endEditing(true);
        nav()->popToRootViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
