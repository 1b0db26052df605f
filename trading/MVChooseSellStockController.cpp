#include "trading/MVChooseSellStockController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVChooseSellStockCell.h"
#include "trading/MVTradeTool.h"

namespace {
constexpr double kNavigationBarHeight = 64;
}  // namespace

MVChooseSellStockController::MVChooseSellStockController() = default;

void MVChooseSellStockController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("选择卖出股票");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::nullopt, std::nullopt);
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    tableView_->setContentInset({0, 0, kNavigationBarHeight, 0});
    tableView_->setBackgroundColor(Palette::tradeGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);
    headerView_ = MVHeaderView::headerView();
    headerView_->setFrame(scaleFrame({0, 0, 320, 42.5}));
    headerView_->setTitles({"名称", "成本/现价", "持仓/可用", "盈亏"});
    noDataView_ = std::make_shared<KDNoDataView>();
    pull_.attach(tableView_, [this] { getHoldingWithRequest(); });
}

void MVChooseSellStockController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    changeBlueBgColor();
    getHoldingWithRequest();
}

void MVChooseSellStockController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    Service::hideAlertView();
}

void MVChooseSellStockController::getHoldingWithRequest() {
    // The endpoint's one parameter has an empty name and an empty value.
    MVTradeTool::getHoldingWithParam(
        {{"", ""}},
        kit::weakBind(this, [](MVChooseSellStockController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.holdingLoaded(reply); }),
        kit::weakBind(this, [](MVChooseSellStockController& s) { s.pull_.end(); }));
    pull_.requestSent();
}

void MVChooseSellStockController::reloadHoldingData() { getHoldingWithRequest(); }

void MVChooseSellStockController::holdingLoaded(const kit::Json& reply) {
    holdingMArray_ = MVFryPageStocksModel::arrayFromDicts(kit::valueForKey(reply, "data"));
    if (holdingMArray_.empty()) setUpNoDataView();
    else removeNoDataView();
    pull_.end();
    tableView_->reloadData();
}

void MVChooseSellStockController::setUpNoDataView() {
    const kit::Size screen = kit::Screen::size();
    noDataView_->setFrame({0, 0, screen.width, screen.height});
    if (!noDataView_->superview()) tableView_->addSubview(noDataView_);
}

void MVChooseSellStockController::removeNoDataView() { noDataView_->removeFromSuperview(); }

// --- rows -------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> MVChooseSellStockController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                       kit::IndexPath indexPath) {
    const auto& holding = holdingMArray_[static_cast<std::size_t>(indexPath.row)];
    auto cell = MVChooseSellStockCell::cellWithTableView(tableView);
    cell->setHoldingModel(holding);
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
    entry->setFryPageStocksModel(holdingMArray_[static_cast<std::size_t>(indexPath.row)]);
    entry->setDelegate(kit::weakOf(this));
    entry->setIsBuyType(false);
    if (auto nav = navigationController()) nav->pushViewController(entry, true);
}
