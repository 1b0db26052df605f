/*
 * Holds one held position; MVPositionCell reads its name, code, shares, accumulated profit, profit
 * ratio and closeTrading flag to fill a row.
 */
#pragma once
#include "kit/foundation/Model.h"

// One position (a held stock).
class MVFryPageStocksModel : public kit::Model<MVFryPageStocksModel> {
public:
    KIT_MODEL_FIELDS(MVFryPageStocksModel, id, userId, stockCode, shares, costPerShare, accumulatedBuyCost,
                     accumulatedBuyShares, accumulatedSellIncome, accumulatedSellShares, version, createdAt,
                     updatedAt, stockName, availableShares, profitMoney, profitRate, profitRatio,
                     currentPrice, totalValue, accumulatedProfitMoney, profitCostPerShare, closeTrading)
};
