// A reused row shows nothing of the record it showed before: a field the new
// record lacks shows empty.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Label.h"
#include "trading/MVChooseSellStockCell.h"
#include "trading/MVWithdrawalsCell.h"

namespace {

// Pairs a record field with a getter for the label that shows it. The getter is a function so that
// each check reads the cell's label at that moment, after the latest fill.
struct Shown {
    const char* field;
    std::function<std::shared_ptr<kit::Label>()> label;
};

// Fills the same cell again and again, as a reused row would be. Each label must first show text
// from the full record, so the later empty checks mean something. It must then show "" for a
// record that lacks the field, and "" for a record where the field is null, filled straight after
// a full one.
template <class Model>
void expectCleared(const std::function<void(const Model&)>& fill, const kit::Json& full,
                   const std::vector<Shown>& shown) {
    for (const auto& s : shown) {
        SCOPED_TRACE(s.field);
        fill(Model::fromDict(full));
        ASSERT_FALSE(s.label()->text().empty());
        // erase drops the key, and the later assignment puts it back as a null value.
        kit::Json partial = full;
        partial.erase(s.field);
        fill(Model::fromDict(partial));
        EXPECT_EQ(s.label()->text(), "");
        partial[s.field] = nullptr;
        fill(Model::fromDict(full));
        fill(Model::fromDict(partial));
        EXPECT_EQ(s.label()->text(), "");
    }
}

// Seven labels are checked against seven fields; profitRate is in the record, but no label is
// checked for it.
TEST(ReusedRows, AHoldingRowClearsEveryLabel) {
    MVChooseSellStockCell cell;
    const kit::Json full = {{"stockCode", "600000"},   {"stockName", "浦发银行"}, {"shares", "1000"},
                            {"availableShares", "600"}, {"costPerShare", "9.5"},   {"currentPrice", "10"},
                            {"profitMoney", "500"},     {"profitRate", "0.05"}};
    expectCleared<MVFryPageStocksModel>(
        [&](const MVFryPageStocksModel& m) { cell.setHoldingModel(m); }, full,
        {{"stockName", [&] { return cell.nameLabel(); }},
         {"stockCode", [&] { return cell.codeLabel(); }},
         {"costPerShare", [&] { return cell.basePriceLabel(); }},
         {"currentPrice", [&] { return cell.nowProceLabel(); }},
         {"shares", [&] { return cell.holdingLabel(); }},
         {"availableShares", [&] { return cell.useLabel(); }},
         {"profitMoney", [&] { return cell.changeLabel(); }}});
}

// The "type" field is checked through the stockNameTitle label; id and entrustNo are given but no
// label is checked for them.
TEST(ReusedRows, AnOrderRowClearsEveryLabel) {
    MVWithdrawalsCell cell;
    const kit::Json full = {{"id", "1"},    {"entrustNo", "E1"},      {"stockName", "浦发银行"},
                            {"type", "2"},  {"entrustPrice", "10.5"}, {"entrustShares", "1000"}};
    expectCleared<MVCallBackPageModel>(
        [&](const MVCallBackPageModel& m) { cell.setCallBackPageModel(m); }, full,
        {{"stockName", [&] { return cell.stockNameLabel(); }},
         {"entrustPrice", [&] { return cell.priceLabel(); }},
         {"entrustShares", [&] { return cell.countLabel(); }},
         {"type", [&] { return cell.stockNameTitle(); }}});
}

}  // namespace
