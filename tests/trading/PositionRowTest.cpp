// The position row: sign, colour, fonts, suspension, and a reused row.
#include <gtest/gtest.h>

#include <string>

#include "app/Palette.h"
#include "support/AppWorld.h"
#include "trading/MVPositionCell.h"

namespace {

// Every position is 600000 with 1200 shares; only the money, the ratio and suspension vary, with
// closeTrading "1" when stopped.
MVFryPageStocksModel position(const char* money, const char* ratio, bool stopped = false) {
    return MVFryPageStocksModel::fromDict({{"stockCode", "600000"}, {"stockName", "浦发银行"}, {"shares", "1200"},
                                           {"accumulatedProfitMoney", money}, {"profitRatio", ratio},
                                           {"closeTrading", stopped ? "1" : "0"}});
}

class PositionRowTest : public apptest::AppTest {
protected:
    // Halves a size: 30 units is 15 points, 16 units is 8.
    static double units(double u) { return u * 375 / 750; }
};

// The sign comes from the money, the percentage from the ratio.
TEST_F(PositionRowTest, ProfitAndLossAsATable) {
    struct Case {
        const char* money;
        const char* ratio;
        const char* ratioText;
        const char* earnings;
        kit::Color color;
    };
    // Money "abc" reads as no money: even colour and 0.00. A ratio of 0.00005 shows as +0.00% with
    // the plus because the money, 0.01, is positive; zero money gives 20.00% with no sign.
    const Case cases[] = {
        {"1234.5", "0.1234", "+12.34%", "+1,234.50", Palette::gain()},
        {"-50", "-0.05", "-5.00%", "-50.00", Palette::loss()},
        {"0", "0.2", "20.00%", "0.00", Palette::even()},
        {"abc", "0.2", "20.00%", "0.00", Palette::even()},
        {"0.01", "0.00005", "+0.00%", "+0.01", Palette::gain()},
    };
    // One row takes every case, so each case also shows nothing is left from the one before.
    auto row = std::make_shared<MVPositionCell>();
    auto& cell = *row;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        cell.setFryPageStocksModel(position(c.money, c.ratio));
        EXPECT_EQ(cell.profitLabel()->text(), c.ratioText);
        EXPECT_EQ(cell.earningsLabel()->text(), c.earnings);
        // The case's colour is on the name, hold, ratio, earnings and stop labels; the code label
        // stays in the hint colour.
        for (const auto& l : {cell.stockNameLabel(), cell.holdLabel(), cell.profitLabel(), cell.earningsLabel(),
                              cell.stopLabel()})
            EXPECT_EQ(l->textColor(), c.color);
        EXPECT_EQ(cell.stockCodeLabel()->textColor(), Palette::hint());
        EXPECT_EQ(cell.holdLabel()->text(), "1200");
    }
}

TEST_F(PositionRowTest, FontsShrinkForLargeNumbers) {
    struct Case {
        const char* money;
        const char* ratio;
        double earningsUnits, ratioUnits;
    };
    // Sizes by size of the figure, sign aside: money 99999 keeps 32, 100000 gives 30, -10000000
    // gives 28, 100000000 gives 26; ratio 9 keeps 32, 9.5 and -10 give 30, 100 gives 28.
    const Case cases[] = {
        {"100000", "100", 30, 28},       {"500", "0.5", 32, 32},          {"-10000000", "-10", 28, 30},
        {"100000000", "9.5", 26, 30},    {"99999", "9", 32, 32},
    };
    auto row = std::make_shared<MVPositionCell>();
    auto& cell = *row;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        cell.setFryPageStocksModel(position(c.money, c.ratio));
        EXPECT_DOUBLE_EQ(cell.earningsLabel()->font().size(), units(c.earningsUnits));
        EXPECT_DOUBLE_EQ(cell.profitLabel()->font().size(), units(c.ratioUnits));
    }
}

// A four-character name is whole and stands clear of the share count.
TEST_F(PositionRowTest, TheNameStandsClearOfTheShares) {
    auto row = std::make_shared<MVPositionCell>();
    // A 375 by 75 frame, laid out at once so the labels have frames to measure.
    row->setFrame({0, 0, 375, 75});
    row->setFryPageStocksModel(MVFryPageStocksModel::fromDict(
        {{"stockCode", "601600"}, {"stockName", "中国铝业"}, {"shares", "100"}, {"accumulatedProfitMoney", "0"},
         {"profitRatio", "0"}, {"closeTrading", "0"}}));
    row->layoutIfNeeded();
    const auto& name = *row->stockNameLabel();
    const kit::Rect b = name.bounds();
    EXPECT_FALSE(name.layoutFor(b.width(), b.height())->isTruncated());
    // The name's end is its text's fitted width from its left edge, not the label's frame width,
    // so the gap is measured from the last character; it must be at least 8 points.
    const double nameEnds = name.frame().x() + name.sizeThatFits({0, 0}).width;
    EXPECT_GE(row->holdLabel()->frame().x() - nameEnds, units(16));
}

TEST_F(PositionRowTest, SuspensionReplacesTheRatio) {
    auto row = std::make_shared<MVPositionCell>();
    auto& cell = *row;
    // Suspended: the stop label replaces the ratio and its title, and the earnings stay;
    // unsuspended, the same row turns back.
    cell.setFryPageStocksModel(position("10", "0.1", true));
    EXPECT_FALSE(cell.stopLabel()->isHidden());
    EXPECT_TRUE(cell.profitLabel()->isHidden());
    EXPECT_TRUE(cell.profitTitle()->isHidden());
    EXPECT_FALSE(cell.earningsLabel()->isHidden());
    cell.setFryPageStocksModel(position("10", "0.1", false));
    EXPECT_TRUE(cell.stopLabel()->isHidden());
    EXPECT_FALSE(cell.profitLabel()->isHidden());
}

// A reused row shows nothing of the position it showed before.
TEST_F(PositionRowTest, AReusedRowIsCleared) {
    auto row = std::make_shared<MVPositionCell>();
    auto& cell = *row;
    cell.setFryPageStocksModel(position("1234.5", "0.1234"));
    // A model with only a code: every other label is emptied and the earnings colour goes back to
    // even.
    cell.setFryPageStocksModel(MVFryPageStocksModel::fromDict({{"stockCode", "000001"}}));
    EXPECT_EQ(cell.stockNameLabel()->text(), "");
    EXPECT_EQ(cell.earningsLabel()->text(), "");
    EXPECT_EQ(cell.holdLabel()->text(), "");
    EXPECT_EQ(cell.stockCodeLabel()->text(), "000001");
    EXPECT_EQ(cell.earningsLabel()->textColor(), Palette::even());
}

TEST_F(PositionRowTest, PressedRowsDarken) {
    auto row = std::make_shared<MVPositionCell>();
    auto& cell = *row;
    // Pressing swaps the content background between two palette colours and releasing restores the
    // first.
    cell.setHighlighted(true);
    EXPECT_EQ(cell.contentView()->backgroundColor(), Palette::tradeGround());
    cell.setHighlighted(false);
    EXPECT_EQ(cell.contentView()->backgroundColor(), Palette::tradeBlack());
}

}  // namespace
