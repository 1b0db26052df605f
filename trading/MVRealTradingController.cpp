/*
 * Runs the trading hub screen. It builds a grouped table with an account header view, and a
 * section header made of a four-button menu band and a positions band. It then fetches the page
 * from MVTradeTool on each appearance, on each pull, and every kRefreshInterval seconds while
 * shown. pageLoaded is the single place where a reply becomes state: it updates the position list,
 * the page model, the header and the positions band, then reloads the table. Every request also
 * schedules its own delayed end-of-refresh, so the pull spinner stops even if no reply arrives.
 * The menu, the warning-line alert and the no-funds alert push the other trading, financing,
 * recharge and web screens onto the navigation stack.
 */
#include "trading/MVRealTradingController.h"

#include "account/CompletionChain.h"
#include "app/MVInfoAlertView.h"
#include "app/MVWebController.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/MVStockCapitalController.h"
#include "financing/MVWarnLineAlertView.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVBuyAndSellController.h"
#include "trading/MVChooseSellStockController.h"
#include "trading/MVDealAndEntrustController.h"
#include "trading/MVPositionCell.h"
#include "trading/MVStockDetailController.h"
#include "trading/MVTradeTool.h"
#include "trading/MVWithdrawalsController.h"

namespace {

// Used as the table's bottom content inset.
constexpr double kNavigationBarHeight = 64;
constexpr const char* kMenuTitles[] = {"买入", "卖出", "撤单", "查看"};
constexpr const char* kMenuImages[] = {"stock_buy", "stock_sell", "stock_cancel", "stock_see"};

// Builds a 0.5-high divider across the given width at height y. Callers pass the band height minus
// 0.5 to place it at the bottom edge.
std::shared_ptr<kit::View> line(double y, double width) {
    auto v = std::make_shared<kit::View>(kit::Rect(0, y, width, 0.5));
    v->setBackgroundColor(Palette::darkRowDivider());
    return v;
}

}  // namespace

MVRealTradingController::MVRealTradingController() = default;

void MVRealTradingController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("Marvolt-实盘炒股");
    // Both bar buttons are image buttons: the back arrow on the left and the warning-line info on
    // the right. A tap on the right one reaches rightItemClick.
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::nullopt,
                               std::string("real_trade_Info"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    rightNavBtn()->setAccessibilityIdentifier("real_trade_Info");
    // The table must exist before the section header and the refresh header are built.
    // RefreshHeader::attach takes tableView_, and the section header is only returned through the
    // table's delegate.
    setupTableView();
    setupSectionHeader();
    // Warning info is fetched once per load, not with each page refresh.
    getWarningInfoWithRequest();
    refreshHeader_ = kit::RefreshHeader::attach(tableView_, [this] { refreshData(); });
    // The first pull spinner is started 0.25 s after loading, through the refresh header, rather
    // than by calling refreshData directly.
    firstRefresh_.start(kFirstRefreshDelay, [this] { refreshHeader_->beginRefreshing(); });
}

void MVRealTradingController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeBlueBgColor();
    // Asks for the page again on every appearance, including a return from a pushed screen.
    refreshData();
}

void MVRealTradingController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    // Repeats every 6 s while the screen is visible. viewDidDisappear cancels it, so no requests
    // run while another screen covers this one.
    timer_.startRepeating(kRefreshInterval, [this] { refreshData(); });
}

void MVRealTradingController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    // Dismisses any alert still up when leaving, such as the no-funds or warning-line alert.
    Service::hideAlertView();
}

void MVRealTradingController::viewDidDisappear(bool animated) {
    ZTBaseController::viewDidDisappear(animated);
    timer_.cancel();
}

// --- building -------------------------------------------------------------------------

void MVRealTradingController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    // The header view is 85 units tall on a 320-wide design, scaled by scaleFrame to the real
    // screen.
    tableView_->setContentInset({0, 0, kNavigationBarHeight, 0});
    tableView_->setBackgroundColor(Palette::tradeGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    headerView_ = MVRealTradingHeadView::realTradingHeadView();
    headerView_->setFrame(scaleFrame({0, 0, 320, 85}));
    tableView_->setTableHeaderView(headerView_);
    view()->addSubview(tableView_);
}

std::shared_ptr<kit::View> MVRealTradingController::setupMenuView() {
    // Splits the band into four equal columns. On a 320-wide screen w is 80, so the buttons sit at
    // x 0, 80, 160 and 240.
    const double W = scaleScreenWidth();
    auto band = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight6(251)));
    band->setBackgroundColor(Palette::tradeBlack());
    const double w = W / 4;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<MVTopButton>(kit::Rect(w * i, scaleHeight6(40), w, scaleHeight6(180)));
        // Tags run from 10000 to 10003. bottomBtnDidClick subtracts kFirstMenuTag to get back the
        // menu index, 0 to 3.
        b->setTag(kFirstMenuTag + i);
        b->setTitle(std::string(kMenuTitles[i]));
        b->setImage(kit::Image::named(kMenuImages[i]));
        b->setAccessibilityIdentifier(kMenuImages[i]);
        // The screen's own buttons.
        b->addAction(kit::ControlEventTouchUpInside, [this, i](kit::Control&) { bottomBtnDidClick(kFirstMenuTag + i); });
        menuButtons_.push_back(b);
        band->addSubview(b);
    }
    band->addSubview(line(band->frame().height() - 0.5, W));
    return band;
}

void MVRealTradingController::setupSectionHeader() {
    const double W = scaleScreenWidth();
    // The 392-unit header holds the 251-unit menu band at the top and the 100-unit positions band
    // at 292. The 41 units between them show the trade-ground colour. heightForHeaderInSection
    // returns this frame's height, so the two must stay in step.
    sectionHeader_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight6(392)));
    sectionHeader_->setBackgroundColor(Palette::tradeGround());
    sectionHeader_->addSubview(setupMenuView());

    auto band = std::make_shared<kit::View>(kit::Rect(0, scaleHeight6(292), W, scaleHeight6(100)));
    band->setBackgroundColor(Palette::tradeBlack());
    band->addSubview(line(0, W));
    band->addSubview(line(band->frame().height() - 0.5, W));
    positionCountLabel_ = std::make_shared<kit::Label>(scaleFrame6({30, 0, 345, 100}));
    positionCountLabel_->setTextColor(Palette::hint());
    positionCountLabel_->setFont(Fonts::grid(32));
    band->addSubview(positionCountLabel_);
    profitLabel_ = std::make_shared<kit::Label>(scaleFrame6({375, 0, 345, 100}));
    profitLabel_->setTextAlignment(kit::TextAlignment::Right);
    profitLabel_->setFont(Fonts::grid(32));
    band->addSubview(profitLabel_);
    sectionHeader_->addSubview(band);
    // Runs before any page has arrived, so the band first shows a position count of 0.
    updatePositionsBand();
}

void MVRealTradingController::updatePositionsBand() {
    // The count comes from holdsArray_, so callers must update the list before calling this.
    positionCountLabel_->setText("当前持仓(" + std::to_string(holdsArray_.size()) + ")");
    const std::string& profit = fryPageModel_.profit;
    std::string text;
    kit::Color color = Palette::hint();
    // With no profit value, a placeholder title is shown in the hint colour instead of an amount.
    if (Service::whetherAnEmptyString(profit)) {
        text = "持仓盈亏       ";
    } else {
        const std::string amount = labelAmountText(profit);
        const kit::Decimal value = kit::Decimal::parse(profit);
        // Only a value above zero gets the "+" prefix and the gain colour. Zero gets the even
        // colour, and a negative value gets the loss colour without an added sign.
        if (value > kit::Decimal()) {
            text = "浮盈 +" + amount;
            color = Palette::gain();
        } else {
            text = "浮盈 " + amount;
            color = value.isNegative() ? Palette::loss() : Palette::even();
        }
    }
    kit::AttributedString shown(text, Fonts::grid(32), color);
    // Recolours range {0, 2} back to the hint colour, so the leading word stays grey and only the
    // amount carries the gain, loss or even colour.
    shown.setColor(Palette::hint(), {0, 2});
    profitLabel_->setAttributedText(shown);
}

// --- the page -------------------------------------------------------------------------

void MVRealTradingController::refreshData() {
    // Success goes to pageLoaded with the whole reply, and failure goes to pageFailed. Both end
    // the spinner.
    MVTradeTool::getFryPageWithParam(
        nullptr,
        kit::weakBind(this, [](MVRealTradingController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.pageLoaded(reply); }),
        kit::weakBind(&MVRealTradingController::pageFailed, this));
    // Arms a 15 s fallback for this request, so the spinner stops even when neither callback comes
    // back.
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVRealTradingController::endRefreshingAfter(int seconds) {
    while (!refreshSafeties_.empty() && !refreshSafeties_.front()->isPending()) refreshSafeties_.pop_front();
    auto check = std::make_unique<kit::DelayedCall>();
    // Each check is owned by the deque until it has fired and been pruned.
    check->start(seconds, [this] { endRefreshing(); });
    refreshSafeties_.push_back(std::move(check));
}

void MVRealTradingController::endRefreshing() {
    // Stopping only a running header keeps the later fallback checks, and the reply that also ends
    // refreshing, from ending it a second time.
    if (refreshHeader_ && refreshHeader_->isRefreshing()) refreshHeader_->endRefreshing();
}

void MVRealTradingController::pageLoaded(const kit::Json& reply) {
    const kit::Json data = kit::valueForKey(reply, "data");
    // The stock list is read from data.stocks, and data itself becomes the page model below.
    holdsArray_ = MVFryPageStocksModel::arrayFromDicts(kit::valueForKey(data, "stocks"));
    // An empty position list shows the no-data view over the table; any positions remove it again.
    if (holdsArray_.empty()) setUpNoDataView();
    else removeNoDataView();
    endRefreshing();
    fryPageModel_ = MVFryPageModel::fromDict(data);
    // Stays true for the life of the screen once any page has been loaded.
    hasPage_ = true;
    headerView_->setFryPageModel(fryPageModel_);
    updatePositionsBand();
    // The list, model and band are all set before the reload, so the rows and the count agree.
    tableView_->reloadData();
}

void MVRealTradingController::pageFailed() { endRefreshing(); }

void MVRealTradingController::setUpNoDataView() {
    // Created once and reused. Later empty pages only re-place it.
    if (!noDataView_) noDataView_ = std::make_shared<KDNoDataView>();
    const kit::Size screen = kit::Screen::size();
    // The view starts at 650/750 of the screen width. A 375-wide screen gives a top of 325, and
    // the view fills from there to the bottom.
    const double top = 650 * screen.width / 750;
    noDataView_->setFrame({0, top, screen.width, screen.height - top});
    // Added only when it has no parent, so repeated empty pages never stack copies.
    if (!noDataView_->superview()) tableView_->addSubview(noDataView_);
}

void MVRealTradingController::removeNoDataView() {
    // Only detaches the view; the object is kept for the next empty page.
    if (noDataView_) noDataView_->removeFromSuperview();
}

// --- rows -------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> MVRealTradingController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                   kit::IndexPath indexPath) {
    auto cell = MVPositionCell::cellWithTableView(tableView);
    cell->setFryPageStocksModel(holdsArray_[static_cast<std::size_t>(indexPath.row)]);
    // Each row is identified as "position_" plus its stock code.
    cell->setAccessibilityIdentifier("position_" + holdsArray_[static_cast<std::size_t>(indexPath.row)].stockCode);
    return cell;
}

double MVRealTradingController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(151); }

double MVRealTradingController::heightForHeaderInSection(kit::TableView&, int) {
    return sectionHeader_->frame().height();
}

void MVRealTradingController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    // Deselected with animation before the detail screen is pushed for that row's stock.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto detail = std::make_shared<MVStockDetailController>();
    detail->setFryPageStocksModel(holdsArray_[static_cast<std::size_t>(indexPath.row)]);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// --- menu -------------------------------------------------------------------------------

void MVRealTradingController::bottomBtnDidClick(int tag) {
    // The tag is mapped back to the menu index 0–3. Any other tag does nothing, and each push is
    // skipped when there is no navigation controller.
    switch (tag - kFirstMenuTag) {
        case 0: {
            // Buying is refused, and the no-funds alert shown instead, when the available money
            // reads as integer 0.
            if (kit::integerValue(fryPageModel_.availableMoney) == 0) {
                showNoFundsAlert();
                return;
            }
            auto entry = std::make_shared<MVBuyAndSellController>();
            entry->setIsBuyType(true);
            if (auto nav = navigationController()) nav->pushViewController(entry, true);
            return;
        }
        case 1:
            if (auto nav = navigationController())
                nav->pushViewController(std::make_shared<MVChooseSellStockController>(), true);
            return;
        case 2:
            if (auto nav = navigationController())
                nav->pushViewController(std::make_shared<MVWithdrawalsController>(), true);
            return;
        case 3:
            if (auto nav = navigationController())
                nav->pushViewController(std::make_shared<MVDealAndEntrustController>(), true);
            return;
        default: return;
    }
}

void MVRealTradingController::showNoFundsAlert() {
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = "您账户中没有可用资金，先去",
                         .ensureText = "配资或者充值再来炒股吧。",
                         .leftTitle = "去配资",
                         .rightTitle = "去充值"});
    // The left button goes to financing and the right button to recharge.
    alert->setLeftHandler(std::function<void()>(kit::weakBind(&MVRealTradingController::gotoFinancing, this)));
    alert->setRightHandler(std::function<void()>(kit::weakBind(&MVRealTradingController::gotoRecharge, this)));
    alert->show();
}

// --- warning lines and recharge ----------------------------------------------------------

void MVRealTradingController::getWarningInfoWithRequest() {
    // Skipped offline. With no failure handler, a failed request leaves the previous
    // warnInfoModel_ in place.
    if (!Service::isConnectionAvailable()) return;
    MVTradeTool::getWarnInfoWithParam(
        nullptr,
        kit::weakBind(this, [](MVRealTradingController& s, const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            s.warnInfoModel_ = MVWarnInfoModel::fromDict(kit::valueForKey(reply, "data"));
        }),
        nullptr);
}

// The lines are fetched afresh, and the alert shows those of this reply.
void MVRealTradingController::rightItemClick() {
    // Offline, the tap does nothing. A failed request shows no alert, because the alert is only
    // built in the success callback.
    if (!Service::isConnectionAvailable()) return;
    MVTradeTool::getWarnInfoWithParam(
        nullptr,
        kit::weakBind(this, [](MVRealTradingController& s, const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            s.warnInfoModel_ = MVWarnInfoModel::fromDict(kit::valueForKey(reply, "data"));
            auto alert = MVWarnLineAlertView::warnLineAlertView();
            alert->setWarnInfoModel(s.warnInfoModel_);
            // The alert's detail link opens the stock-buying rules page from
            // ZTHTTPClient::baseURL() in a web screen.
            alert->setSeeDetailHandler(std::function<void()>(kit::weakBind(&s, [](MVRealTradingController& screen) {
                auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle(
                    "股票购买规则", ZTHTTPClient::baseURL() + "mobile/stock_buy_rules.html"));
                if (auto nav = screen.navigationController()) nav->pushViewController(web, true);
            })));
            alert->show();
        }),
        nullptr);
}

// My financing takes this screen's place, so going back from it skips trading.
void MVRealTradingController::gotoFinancing() {
    auto nav = navigationController();
    // Without a navigation controller the swap is skipped.
    if (!nav) return;
    auto popped = nav->popViewControllerAnimated(false);  // this screen, kept until the push is done
    // The pop is not animated and the push is, so the swap looks like a single push.
    nav->pushViewController(std::make_shared<MVStockCapitalController>(), true);
}

// The service names the account's first missing step, or hands the recharge data.
void MVRealTradingController::gotoRecharge() {
    MVTradeTool::getTradeRechargeWithParam(
        nullptr,
        kit::weakBind(this, [](MVRealTradingController& s, const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            CompletionChain::route(s, reply, [&s](const kit::Json& r) { CompletionChain::presentRecharge(s, r); });
        }),
        nullptr);
}
