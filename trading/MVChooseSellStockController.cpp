/*
 * Loads the user's holdings and lists them, one row per holding, under a four-title header. The
 * list is asked for again each time the screen appears, on a pull, and when order entry reports a
 * sale through reloadHoldingData. Every reply replaces the whole list and toggles the empty view.
 * A tapped row pushes order entry set to sell that holding, with this list as its delegate.
 */
#include "trading/MVChooseSellStockController.h"

#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "trading/MVChooseSellStockCell.h"
#include "trading/MVTradeTool.h"
#include "trading/TradeList.h"

MVChooseSellStockController::MVChooseSellStockController() = default;

void MVChooseSellStockController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("选择卖出股票");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::nullopt, std::nullopt);
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    // The table comes from TradeList::table, which is handed a weak reference to this controller.
    tableView_ = TradeList::table(*view(), kit::weakOf(this));
    headerView_ = MVHeaderView::headerView();
    // The header height matches heightForHeaderInSection: both are 42.5 before scaling.
    headerView_->setFrame(scaleFrame({0, 0, 320, 42.5}));
    headerView_->setTitles({"名称", "成本/现价", "持仓/可用", "盈亏"});
    noDataView_ = std::make_shared<KDNoDataView>();
    pull_.attach(tableView_, [this] { getHoldingWithRequest(); });
}

void MVChooseSellStockController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    changeBlueBgColor();
    // Asking here, and not only at load, refreshes the list whenever the screen comes back into
    // view.
    getHoldingWithRequest();
}

void MVChooseSellStockController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    // Closes any alert shown through Service before the screen goes.
    Service::hideAlertView();
}

void MVChooseSellStockController::getHoldingWithRequest() {
    // The endpoint's one parameter has an empty name and an empty value.
    MVTradeTool::getHoldingWithParam(
        {{"", ""}},
        kit::weakBind(this, [](MVChooseSellStockController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.holdingLoaded(reply); }),
        kit::weakBind(this, [](MVChooseSellStockController& s) { s.pull_.end(); }));
    // Marks the pull as waiting once the request is out; a failure only ends the pull and keeps
    // the rows already shown.
    pull_.requestSent();
}

void MVChooseSellStockController::reloadHoldingData() { getHoldingWithRequest(); }

void MVChooseSellStockController::holdingLoaded(const kit::Json& reply) {
    // The whole array is replaced before the reload, so the row count and the rows come from the
    // same reply.
    holdingMArray_ = MVFryPageStocksModel::arrayFromDicts(kit::valueForKey(reply, "data"));
    TradeList::showEmpty(*tableView_, noDataView_, holdingMArray_.empty());
    pull_.end();
    tableView_->reloadData();
}

void MVChooseSellStockController::setUpNoDataView() { TradeList::showEmpty(*tableView_, noDataView_, true); }

void MVChooseSellStockController::removeNoDataView() { TradeList::showEmpty(*tableView_, noDataView_, false); }

// --- rows -------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> MVChooseSellStockController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                       kit::IndexPath indexPath) {
    // Rows index the array without a check; numberOfRowsInSection returns the array's size, so
    // each row is in range.
    const auto& holding = holdingMArray_[static_cast<std::size_t>(indexPath.row)];
    auto cell = MVChooseSellStockCell::cellWithTableView(tableView);
    cell->setHoldingModel(holding);
    // For example, a holding with code 600000 gets the identifier "sell_600000".
    cell->setAccessibilityIdentifier("sell_" + holding.stockCode);
    return cell;
}

double MVChooseSellStockController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return scaleHeight6(151);
}

double MVChooseSellStockController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight(42.5); }

// Whatever its available shares, a holding opens order entry; the checks there refuse what cannot be sold.
void MVChooseSellStockController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto entry = std::make_shared<MVBuyAndSellController>();
    // Order entry gets its own copy of the tapped holding and is set to sell before it is pushed;
    // with no navigation controller, nothing is pushed.
    entry->setFryPageStocksModel(holdingMArray_[static_cast<std::size_t>(indexPath.row)]);
    entry->setDelegate(kit::weakOf(this));
    entry->setIsBuyType(false);
    if (auto nav = navigationController()) nav->pushViewController(entry, true);
}
