/*
 * Fills one row of today's orders on the TodayRowCell layout, turning the status code into text
 * and colour through OrderStatus.
 */
#include "trading/MVCurrentEntrustCell.h"

#include "app/UILabelAttribute.h"
#include "trading/OrderStatus.h"

MVCurrentEntrustCell::MVCurrentEntrustCell()
    : TodayRowCell(kReuseIdentifier, "委托价格", "委托数量", "当前状态"), statusArr_(OrderStatus::statusArr()) {}

std::shared_ptr<MVCurrentEntrustCell> MVCurrentEntrustCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVCurrentEntrustCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVCurrentEntrustCell>();
}

void MVCurrentEntrustCell::setEntrustsTodayModel(const MVEntrustsTodayModel& model) {
    entrustsTodayModel_ = model;
    clearValues();
    stockNameLabel()->setText(model.stockName);
    setAmount(*priceLabel(), model.entrustPrice);
    countLabel()->setText(model.entrustShares);
    // settings colours the status by the text just set, so it must run after this line; the colour
    // follows the status text, not the raw code.
    statusLabel()->setText(OrderStatus::textOf(model.status));
    setTradeType(model.type);
    settings();
}

void MVCurrentEntrustCell::settings() { statusLabel()->setTextColor(OrderStatus::colorOf(statusLabel()->text())); }
