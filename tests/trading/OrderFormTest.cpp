// The order form's arithmetic and rules, apart from the screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "trading/OrderForm.h"

namespace {

using kit::Decimal;

// The most shares the usable amount buys, cut down, in exact decimals.
TEST(OrderFormTest, BuyableSharesAreCutDownExactly) {
    struct Case {
        const char* usable;
        const char* price;
        std::optional<long long> shares;
    };
    // Results are floored: 10000 / 9.99 = 1001.001 gives 1001, and 0.29 / 0.01 must give exactly
    // 29, where double division gives slightly under 29 and would floor to 28. A zero, empty,
    // non-numeric or sub-cent price gives no count at all, while a zero or too small usable amount
    // gives 0.
    const Case cases[] = {
        {"10000", "9.99", 1001},     {"10000", "10", 1000},       {"0.29", "0.01", 29},
        {"16777217.5", "0.5", 33554435}, {"100", "0", std::nullopt}, {"100", "", std::nullopt},
        {"100", "abc", std::nullopt}, {"100", "1.234", std::nullopt}, {"0", "9.99", 0},
        {"999.99", "1000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.usable) + " / " + c.price);
        EXPECT_EQ(OrderForm::buyableShares(Decimal::parse(c.usable), c.price), c.shares);
    }
}

TEST(OrderFormTest, QuickButtonsGiveWholeLots) {
    struct Case {
        long long total;
        long long quarter, half, all;
    };
    // Quarter, half and all of the total in lots of 100, each floored: 1001 gives 250, 500 and
    // 1001 shares, so 2, 5 and 10 lots; 399 gives 99, 199 and 399, so 0, 1 and 3; a total under
    // 100 gives none.
    const Case cases[] = {{1001, 2, 5, 10}, {1050, 2, 5, 10}, {399, 0, 1, 3}, {400, 1, 2, 4}, {99, 0, 0, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(OrderForm::quickLots(c.total, 0), c.quarter);
        EXPECT_EQ(OrderForm::quickLots(c.total, 1), c.half);
        EXPECT_EQ(OrderForm::quickLots(c.total, 2), c.all);
    }
}

TEST(OrderFormTest, BookPricesEnterThePriceFieldPlain) {
    struct Case {
        kit::Json price;
        const char* plain;
    };
    // Extra decimals are cut, not rounded, from strings and numbers alike (12.349 gives 12.34);
    // whole or one-decimal prices are padded to cents with no thousands grouping; an empty string
    // or null gives an empty field.
    const Case cases[] = {{"12.345", "12.34"}, {"1234.5", "1234.50"}, {12.349, "12.34"}, {"7", "7.00"}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price.dump());
        EXPECT_EQ(OrderForm::plainPrice(c.price), c.plain);
    }
}

// The checks run in order; the first that fails names itself.
TEST(OrderFormTest, ChecksInOrderWithTheirMessages) {
    struct Case {
        const char* what;
        const char* code;
        const char* price;
        const char* quantity;
        long long total;
        const char* buying;
        const char* selling;
    };
    // Each row runs on both sides; only a missing stock words its message differently when
    // selling. Quantities with letters or a real fraction fail the lot check, while 1000.00 and
    // 1000. count as 1000 and pass at a limit of 1000.
    const Case cases[] = {
        {"no stock", "", "", "", 0, "请输入股票代码", "请输入正确的股票代码"},
        {"no price", "600000", "", "", 0, "请输入买入价格", "请输入卖出价格"},
        {"a blank price", "600000", " ", "100", 1000, "请输入买入价格", "请输入卖出价格"},
        {"a zero price", "600000", "0", "100", 1000, "请输入买入价格", "请输入卖出价格"},
        {"a bare dot", "600000", ".", "100", 1000, "请输入买入价格", "请输入卖出价格"},
        {"no quantity", "600000", "9.99", "", 1000, "请输入买入数量", "请输入卖出数量"},
        {"fifty", "600000", "9.99", "50", 1000, "买入数量须为100的整数倍", "卖出数量须为100的整数倍"},
        {"odd lot", "600000", "9.99", "150", 1000, "买入数量须为100的整数倍", "卖出数量须为100的整数倍"},
        {"zero", "600000", "9.99", "0", 1000, "买入数量须为100的整数倍", "卖出数量须为100的整数倍"},
        {"letters after digits", "600000", "9.99", "100abc", 1000, "买入数量须为100的整数倍",
         "卖出数量须为100的整数倍"},
        {"a fraction", "600000", "9.99", "100.5", 1000, "买入数量须为100的整数倍", "卖出数量须为100的整数倍"},
        {"above the limit", "600000", "9.99", "1100", 1050, "超过交易数量上限", "超过交易数量上限"},
        {"at the limit", "600000", "9.99", "1000", 1000, nullptr, nullptr},
        // As the field keeps it while it is typed.
        {"zeros after the point", "600000", "9.99", "1000.00", 1000, nullptr, nullptr},
        {"a point with nothing after it", "600000", "9.99", "1000.", 1000, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool buying : {true, false}) {
            const auto got = OrderForm::checkOrder(buying, c.code, c.price, c.quantity, c.total);
            const char* want = buying ? c.buying : c.selling;
            // A null message in the table means the order passes and checkOrder returns no
            // message.
            if (want) EXPECT_EQ(got, std::optional<std::string>(want));
            else EXPECT_EQ(got, std::nullopt);
        }
    }
}

}  // namespace
