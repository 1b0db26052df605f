/*
 * Shows one record as a fixed card. viewDidLoad reads isDealMode to pick nine or seven rows, sizes
 * the table for that many rows, makes one detail cell per row, attaches them as a static table and
 * fills them once from rows(). The title and model must therefore be set before the view loads;
 * setting them later changes nothing on screen. The close button dismisses the navigation
 * controller that holds the card.
 */
#include "trading/MVDealDetailController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/ui/NavigationController.h"
#include "trading/OrderStatus.h"

namespace {

MVDealDetailController::Row tradeType(const std::string& type) {
    // Only "1" is a buy; any other value, empty included, shows as a sale in the loss colour.
    const bool buying = type == "1";
    return {"委托类型", buying ? "买入" : "卖出", buying ? Palette::gain() : Palette::loss()};
}

}  // namespace

void MVDealDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    view()->setBackgroundColor(Palette::tradeGround());
    createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
    rightNavBtn()->setAccessibilityIdentifier("common_close_gray");
    statusArr_ = OrderStatus::statusArr();

    // Must equal the size of rows() in each mode: 9 for a deal and 7 for an order.
    const std::size_t count = isDealMode() ? 9 : 7;
    tableView_ = std::make_shared<kit::TableView>(
        scaleFrame({13, 18, 294, cellHeight * static_cast<double>(count)}), kit::TableViewStyle::Plain);
    tableView_->setBackgroundColor(Palette::tradeBlack());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setAccessibilityIdentifier("dealDetailTable");
    view()->addSubview(tableView_);

    kit::StaticTable::Section section;
    for (std::size_t i = 0; i < count; ++i) {
        auto cell = std::make_shared<MVDealDetailCell>();
        // Only the last row hides its line.
        cell->setIsHideDashedLine(i + 1 == count);
        cells_.push_back(cell);
        section.rows.push_back({.cell = cell, .height = scaleHeight(cellHeight)});
    }
    table_ = kit::StaticTable::attach(*tableView_, {std::move(section)});
    fillRows();
}

void MVDealDetailController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    changeBlueBgColor();
    view()->setBackgroundColor(Palette::tradeGround());
}

void MVDealDetailController::rightItemClick() {
    // Without a navigation controller the button does nothing.
    if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

std::vector<MVDealDetailController::Row> MVDealDetailController::rows() const {
    // Prices and sums go through labelAmountText; only the deal price carries its own colour.
    if (isDealMode()) {
        const MVDetailsTodayModel& d = detailsTodayModel_;
        return {{"证券名称", d.stockName, {}},
                {"证券代码", d.stockCode, {}},
                {"成交时间", Service::formatTimeStamp(d.updatedAt), {}},
                tradeType(d.type),
                {"委托价格", labelAmountText(d.entrustPrice), {}},
                {"成交价格", labelAmountText(d.businessPrice), Palette::actionBlue()},
                {"成交数量", d.businessShares, {}},
                {"成交总额", labelAmountText(d.businessMoney), {}},
                {"市场类别", d.exchangeType, {}}};
    }
    const MVEntrustsTodayModel& e = entrustsTodayModel_;
    return {{"证券名称", e.stockName, {}},
            {"证券代码", e.stockCode, {}},
            {"委托时间", Service::formatTimeStamp(e.createdAt), {}},
            tradeType(e.type),
            {"委托价格", labelAmountText(e.entrustPrice), {}},
            {"委托数量", e.entrustShares, {}},
            {"当前状态", OrderStatus::textOf(e.status), {}}};
}

void MVDealDetailController::fillRows() {
    const std::vector<Row> shown = rows();
    // Stops at the shorter of the two, so any extra cell stays blank.
    for (std::size_t i = 0; i < cells_.size() && i < shown.size(); ++i) {
        cells_[i]->leftLabel()->setText(shown[i].title);
        cells_[i]->rightLabel()->setText(shown[i].value);
        // A row without a colour gets lightText explicitly rather than keeping whatever the label
        // had before.
        cells_[i]->rightLabel()->setTextColor(shown[i].color.value_or(Palette::lightText()));
    }
}
