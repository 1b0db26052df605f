/*
 * Checks that the trading record models read a Json object by key into string fields: numbers and
 * booleans become their text, missing or null keys become empty strings, and keys a model lacks
 * are dropped.
 */
#include <gtest/gtest.h>

#include "trading/MVCallBackPageModel.h"
#include "trading/MVDetailsTodayModel.h"
#include "trading/MVFryPageModel.h"
#include "trading/MVFryPageStocksModel.h"
#include "trading/MVHandicapModel.h"

namespace {

TEST(TradingRecordsTest, RowsMapByKeyWithExtrasDroppedAndGapsEmpty) {
    const kit::Json page = kit::Json::parse(R"({
        "profit": -12.5, "availableMoney": 0, "stockValue": "8000.00", "frozenMoney": null, "extra": 1,
        "stocks": [{"stockCode": "600000", "shares": 1000, "closeTrading": true, "profitRatio": "-0.0125"},
                   {"stockCode": "000001"}]})");
    const auto summary = MVFryPageModel::fromDict(page);
    EXPECT_EQ(summary.profit, "-12.5");
    EXPECT_EQ(summary.availableMoney, "0");
    EXPECT_EQ(summary.frozenMoney, "");
    EXPECT_FALSE(summary.toDict().contains("extra"));

    const auto stocks = MVFryPageStocksModel::arrayFromDicts(page["stocks"]);
    ASSERT_EQ(stocks.size(), 2u);
    EXPECT_EQ(stocks[0].shares, "1000");
    // A boolean is stored as "1" for true and "0" for false.
    EXPECT_EQ(stocks[0].closeTrading, "1");
    EXPECT_EQ(stocks[1].stockName, "");

    // entrutsId and entrustId are separate fields, each filled only from its own key.
    const auto deal = MVDetailsTodayModel::fromDict({{"entrutsId", "1"}, {"entrustId", "2"}, {"type", 2}});
    EXPECT_EQ(deal.entrutsId, "1");
    EXPECT_EQ(deal.entrustId, "2");
    EXPECT_EQ(deal.type, "2");
    // Even a null input yields a toDict of 25 entries: every key is written out even when nothing
    // was read.
    EXPECT_EQ(MVDetailsTodayModel::fromDict(nullptr).toDict().size(), 25u);

    const auto cancel = MVCallBackPageModel::fromDict({{"isForced", false}, {"entrustNo", 88}});
    EXPECT_EQ(cancel.isForced, "0");
    EXPECT_EQ(cancel.entrustNo, "88");

    auto level = MVHandicapModel::fromDict({{"price", 9.99}, {"volume", 1200}, {"title", "x"}});
    EXPECT_EQ(level.price, "9.99");
    EXPECT_EQ(level.volume, "1200");
}

}  // namespace
