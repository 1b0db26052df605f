/*
 * Fills one row of today's deals using the shared four-column layout of TodayRowCell.
 */
#include "trading/MVCurrentDealCell.h"

#include "app/UILabelAttribute.h"

MVCurrentDealCell::MVCurrentDealCell() : TodayRowCell(kReuseIdentifier, "委托价格", "成交数量", "成交价格") {}

std::shared_ptr<MVCurrentDealCell> MVCurrentDealCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVCurrentDealCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVCurrentDealCell>();
}

void MVCurrentDealCell::setDetailsTodayModel(const MVDetailsTodayModel& model) {
    detailsTodayModel_ = model;
    // Clears the reused row first; the fourth column, titled as the deal price, shows the deal
    // price in the status label.
    clearValues();
    stockNameLabel()->setText(model.stockName);
    setAmount(*priceLabel(), model.entrustPrice);
    countLabel()->setText(model.businessShares);
    setAmount(*statusLabel(), model.businessPrice);
    setTradeType(model.type);
}
