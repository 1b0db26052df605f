// Choosing a holding to sell: the rows, the empty list, opening order entry
// in sell mode and reloading when order entry asks.
#include <gtest/gtest.h>

#include <string>

#include "TradeFixture.h"
#include "app/Palette.h"
#include "trading/MVChooseSellStockCell.h"
#include "trading/MVChooseSellStockController.h"

namespace {

using standin::StubReply;

kit::Json holding(const char* code, const char* name, kit::Json extra = kit::Json::object()) {
    kit::Json h = {{"stockCode", code},         {"stockName", name},       {"shares", "1000"},
                   {"availableShares", "600"}, {"costPerShare", "1234.5"}, {"currentPrice", "10"},
                   {"profitMoney", "25"},      {"profitRate", "0.0123"}};
    h.update(extra);
    return h;
}

class ChooseSellStockTest : public TradeFixture {
protected:
    std::shared_ptr<MVChooseSellStockController> screen;

    void serve(kit::Json data) {
        world->server.route("GET", "holding", StubReply::json({{"success", true}, {"data", std::move(data)}}));
    }
    void open() {
        screen = std::make_shared<MVChooseSellStockController>();
        push(screen);
        settle();  // the first pull's strip closes, so a touch selects rather than stops the scroll
    }
};

TEST_F(ChooseSellStockTest, ListsTheHoldingsUnderTheirColumns) {
    serve(kit::Json::array({holding("600000", "浦发银行"), holding("000001", "平安银行")}));
    open();
    for (const char* text : {"选择卖出股票", "名称", "成本/现价", "持仓/可用", "盈亏", "浦发银行", "000001", "1,234.50",
                             "10.00", "600", "+25.00", "+1.23%"})
        world->driver().expect(text);
    EXPECT_EQ(screen->noDataView()->superview(), nullptr);
    // One on appearing, one from the pull started a moment after loading.
    EXPECT_EQ(requestsTo("GET", "holding"), 2u);
}

// The sign of the money colours and signs both; the percentage comes from the rate.
TEST_F(ChooseSellStockTest, ProfitFollowsTheSignOfTheMoney) {
    struct Case {
        const char* money;
        const char* rate;
        const char* moneyText;
        const char* rateText;
        kit::Color color;
    };
    const Case cases[] = {
        {"25", "0.0123", "+25.00", "+1.23%", Palette::gain()},
        {"-1234.5", "-0.05", "-1,234.50", "-5.00%", Palette::loss()},
        {"0", "0", "0.00", "0.00%", Palette::even()},
        {"", "", "", "0.00%", Palette::even()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        MVChooseSellStockCell cell;
        cell.setHoldingModel(MVFryPageStocksModel::fromDict(
            holding("600000", "浦发银行", {{"profitMoney", c.money}, {"profitRate", c.rate}})));
        EXPECT_EQ(cell.changeLabel()->text(), c.moneyText);
        EXPECT_EQ(cell.changePercentLabel()->text(), c.rateText);
        EXPECT_EQ(cell.changeLabel()->textColor(), c.color);
        EXPECT_EQ(cell.changePercentLabel()->textColor(), c.color);
    }
}

TEST_F(ChooseSellStockTest, AnEmptyListShowsThePlaceholder) {
    struct Case {
        const char* what;
        kit::Json data;
        std::size_t rows;
    };
    const Case cases[] = {
        {"empty", kit::Json::array(), 0},
        {"null", nullptr, 0},
        {"an object", holding("600000", "浦发银行"), 0},
        {"rows missing fields", kit::Json::array({kit::Json::object(), nullptr, {{"stockName", "浦发银行"}}}), 3},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.data);
        screen->getHoldingWithRequest();
        settle(0);
        EXPECT_EQ(screen->holdingMArray().size(), c.rows);
        EXPECT_EQ(screen->noDataView()->superview() != nullptr, c.rows == 0);
        EXPECT_EQ(screen->tableView()->visibleCells().size(), c.rows);
    }
}

// Any holding opens order entry selling it, whatever its available shares,
// with this list as the one order entry tells to reload.
TEST_F(ChooseSellStockTest, ARowOpensOrderEntrySellingIt) {
    serve(kit::Json::array({holding("600000", "浦发银行", {{"availableShares", "0"}})}));
    open();
    world->driver().tap("#sell_600000");
    settle();
    auto entry = world->top<MVBuyAndSellController>();
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isBuyType());
    EXPECT_EQ(entry->fryPageStocksModel().stockCode, "600000");
    EXPECT_EQ(entry->delegate(), screen);
    const auto before = requestsTo("GET", "holding");
    entry->delegate()->reloadHoldingData();
    settle(0);
    EXPECT_EQ(requestsTo("GET", "holding"), before + 1);
}

}  // namespace
