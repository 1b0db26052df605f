// The position detail: the seven rows, the record it keeps, its refreshes and
// the two buttons into order entry.
#include <gtest/gtest.h>

#include <string>

#include "TradeFixture.h"
#include "app/MVIconCell.h"
#include "app/Palette.h"
#include "support/FailedReplies.h"
#include "trading/MVStockDetailController.h"

namespace {

using standin::StubReply;

kit::Json holding(const char* code, const char* name, kit::Json extra = kit::Json::object()) {
    kit::Json h = {{"stockCode", code}, {"stockName", name}, {"shares", "1000"}, {"availableShares", "600"}};
    h.update(extra);
    return h;
}

kit::Json reply(kit::Json data) { return {{"success", true}, {"data", std::move(data)}}; }

class StockDetailTest : public TradeFixture {
protected:
    std::shared_ptr<MVStockDetailController> screen;

    void serve(kit::Json r) { world->server.route("GET", "stockDetailPage", StubReply::json(std::move(r))); }
    void open(const char* code = "600000", const char* name = "浦发银行") {
        screen = std::make_shared<MVStockDetailController>();
        screen->setFryPageStocksModel(MVFryPageStocksModel::fromDict(holding(code, name)));
        push(screen);
    }
    std::shared_ptr<kit::Label> value(int row) {
        auto cell = std::dynamic_pointer_cast<MVIconCell>(screen->cellForRowAtIndexPath(*screen->tableView(), {row, 0}));
        return cell ? cell->detailTextLabel() : nullptr;
    }
    std::string lastCodeAsked() const {
        const auto asked = world->server.requestsTo("GET", "stockDetailPage");
        return asked.empty() ? "<none>" : asked.back().queryValue("stockCode");
    }
};

TEST_F(StockDetailTest, ShowsTheHoldingUnderItsBand) {
    serve(reply(holding("600000", "浦发银行", {{"currentPrice", "10.5"}})));
    open();
    world->driver().expectScreen("MVStockDetailController");
    for (const char* text : {"浦发银行 600000", "   持仓详情", "持仓数量", "可用数量", "盈亏成本", "当前市价", "盈亏金额",
                             "盈亏比例", "当前市值", " 加仓", " 减仓", "1000", "600", "10.50"})
        world->driver().expect(text);
}

// Cost is a plain two-decimal number, prices and values are grouped amounts,
// and both profit rows follow the sign of the money, never of the ratio.
TEST_F(StockDetailTest, RowsFollowTheirRules) {
    struct Case {
        const char* money;
        const char* ratio;
        const char* moneyText;
        const char* ratioText;
        kit::Color color;
    };
    const Case cases[] = {
        {"25", "0.0123", "+25.00", "+1.23%", Palette::gain()},
        {"-1234.5", "0.05", "-1,234.50", "5.00%", Palette::detailLoss()},
        {"0", "0", "0.00", "0.00%", Palette::even()},
        {"", "", "", "0.00%", Palette::even()},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        serve(reply(holding("600000", "浦发银行",
                            {{"profitCostPerShare", "1234.5"}, {"currentPrice", "1234.5"}, {"totalValue", "12345"},
                             {"accumulatedProfitMoney", c.money}, {"profitRatio", c.ratio}})));
        screen->getStockDetailWithRequest();
        settle(0);
        EXPECT_EQ(value(2)->text(), "1234.50");
        EXPECT_EQ(value(3)->text(), "1,234.50");
        EXPECT_EQ(value(4)->text(), c.moneyText);
        EXPECT_EQ(value(5)->text(), c.ratioText);
        EXPECT_EQ(value(6)->text(), "12,345.00");
        EXPECT_EQ(value(4)->textColor(), c.color);
        EXPECT_EQ(value(5)->textColor(), c.color);
        EXPECT_EQ(value(3)->textColor(), Palette::even());
    }
}

// A successful reply without a holding of a code leaves the one shown, so the
// next refresh still asks for that stock; the title never changes.
TEST_F(StockDetailTest, KeepsItsRecordUnlessAReplyCarriesAHolding) {
    struct Case {
        const char* what;
        kit::Json reply;
        const char* shares;
        const char* nextCode;
    };
    const Case cases[] = {
        {"no data", {{"success", true}}, "1000", "600000"},
        {"null data", reply(nullptr), "1000", "600000"},
        {"array", reply(kit::Json::array({holding("000001", "平安银行")})), "1000", "600000"},
        {"text", reply("600000"), "1000", "600000"},
        {"no code", reply({{"shares", "5"}, {"stockName", "?"}}), "1000", "600000"},
        {"null code", reply({{"shares", "5"}, {"stockCode", nullptr}}), "1000", "600000"},
        {"a holding", reply(holding("601318", "中国平安", {{"shares", "300"}})), "300", "601318"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->show(std::make_shared<kit::ViewController>());
        serve(c.reply);
        open();
        EXPECT_EQ(screen->fryPageStocksModel().shares, c.shares);
        EXPECT_EQ(value(0)->text(), c.shares);
        screen->getStockDetailWithRequest();
        settle(0);
        EXPECT_EQ(lastCodeAsked(), c.nextCode);
        EXPECT_EQ(screen->title(), "浦发银行 600000");
    }
}

// One request on appearing, one from the pull started a moment after loading,
// and one more on every later appearance.
TEST_F(StockDetailTest, AsksOnEveryAppearance) {
    open();
    EXPECT_EQ(requestsTo("GET", "stockDetailPage"), 2u);
    EXPECT_EQ(lastCodeAsked(), "600000");
    push(std::make_shared<kit::ViewController>());
    nav()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(requestsTo("GET", "stockDetailPage"), 3u);
}

// A refusal leaves the pull open until the 15-s check; a failed transport ends it at once.
TEST_F(StockDetailTest, FailedRefreshesKeepTheRows) {
    for (const auto& f : apptest::failedReplies()) {
        SCOPED_TRACE(f.what);
        world->show(std::make_shared<kit::ViewController>());
        serve(reply(holding("600000", "浦发银行", {{"shares", "700"}})));
        open();
        world->server.route("GET", "stockDetailPage", f.reply);
        screen->pull().header()->beginRefreshing();
        settle(0);
        EXPECT_EQ(value(0)->text(), "700");
        EXPECT_EQ(screen->pull().isRefreshing(), f.refused);
        settle(PullRefresh::kSafetySeconds);
        EXPECT_FALSE(screen->pull().isRefreshing());
    }
}

// Both buttons hand over the latest refreshed holding, not the one passed in.
TEST_F(StockDetailTest, AddAndReduceOpenOrderEntryWithTheLatestHolding) {
    struct Case {
        const char* button;
        bool buying;
    };
    for (const Case c : {Case{"#stock_add", true}, Case{"#stock_decrease", false}}) {
        SCOPED_TRACE(c.button);
        world->show(std::make_shared<kit::ViewController>());
        serve(reply(holding("600000", "浦发银行", {{"availableShares", "300"}})));
        open();
        world->driver().tap(c.button);
        settle();
        auto entry = world->top<MVBuyAndSellController>();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->isBuyType(), c.buying);
        EXPECT_EQ(entry->fryPageStocksModel().stockCode, "600000");
        EXPECT_EQ(entry->fryPageStocksModel().availableShares, "300");
    }
}

}  // namespace
