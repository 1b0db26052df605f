/*
 * Runs the today screen. viewDidLoad builds a horizontal pager with the orders list at offset zero
 * and the deals list one screen width to the right. Each list has a pull-down header whose
 * callback sends a first-page request through MVTradeTool. A successful reply goes to refreshed,
 * which replaces that list's rows, shows or removes its placeholder and reloads it, while a
 * failure only ends the header. Title buttons and the pager's resting position both go through
 * toLeftPage and toRightPage, and every request also arms a delayed call that ends any header
 * still spinning.
 */
#include "trading/MVDealAndEntrustController.h"

#include "app/Palette.h"
#include "app/TwoPageLists.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVCurrentDealCell.h"
#include "trading/MVCurrentEntrustCell.h"
#include "trading/MVDealDetailController.h"
#include "trading/MVTradeTool.h"

namespace {
// Only the first page is ever asked for.
kit::Json firstPage() { return {{"page", 0}}; }
}  // namespace

void MVDealAndEntrustController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    // The pager is built first because both lists are placed inside it.
    scrollView_ = TwoPageLists::pager(*view(), kit::weakOf(this), "todayPager");
    entrust_.table = TwoPageLists::list(*scrollView_, 0, Palette::tradeGround(), kit::weakOf(this), kit::weakOf(this),
                                        "entrustTableView");
    // At one screen width across, the deals list sits on the page that moveTo with true shows.
    deal_.table = TwoPageLists::list(*scrollView_, kit::Screen::size().width, Palette::tradeGround(),
                                     kit::weakOf(this), kit::weakOf(this), "dealTableView");
    deal_.header = kit::RefreshHeader::attach(deal_.table, [this] { refreshDealData(); });
    entrust_.header = kit::RefreshHeader::attach(entrust_.table, [this] { refreshEntrustData(); });
    // Only the orders list starts by itself, kFirstRefreshDelay (0.25 s) after load; the deals
    // list waits for the first toRightPage.
    firstRefresh_.start(kFirstRefreshDelay, [this] { entrust_.header->beginRefreshing(); });
}

void MVDealAndEntrustController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    navigationItem()->setTitleView(titleView());
}

const std::shared_ptr<MVTitleView>& MVDealAndEntrustController::titleView() {
    // Created once, so viewWillAppear and scrollViewDidScroll both work with this same view.
    if (!titleView_) titleView_ = TwoPageLists::titleView("当日委托", "当日成交", kit::weakOf(this));
    return titleView_;
}

// Matches by address; any table other than the two lists gives nullptr, which callers check.
MVDealAndEntrustController::Page* MVDealAndEntrustController::pageOf(const kit::TableView& tableView) {
    if (&tableView == entrust_.table.get()) return &entrust_;
    if (&tableView == deal_.table.get()) return &deal_;
    return nullptr;
}

// --- pages ----------------------------------------------------------------------------

void MVDealAndEntrustController::switchBtnDidClick(int tag) {
    if (tag == MVTitleView::kLeftTag) toLeftPage();
    else toRightPage();
}

void MVDealAndEntrustController::toLeftPage() { TwoPageLists::moveTo(*scrollView_, false); }

void MVDealAndEntrustController::toRightPage() {
    TwoPageLists::moveTo(*scrollView_, true);
    // The flag turns true at the first call and never turns back, so only the first visit to the
    // deals page sends a request; later visits just move the pager.
    if (!shouldReloadDealData_) {
        shouldReloadDealData_ = true;
        refreshDealData();
    }
}

void MVDealAndEntrustController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Only the pager picks a page; scrolls reported by any other scroll view are ignored.
    if (&scrollView != scrollView_.get()) return;
    const auto page = TwoPageLists::restingPage(scrollView, *titleView());
    // With no value there is no page to settle on, so nothing changes; a set, non-zero value means
    // the right page.
    if (!page) return;
    if (*page) toRightPage();
    else toLeftPage();
}

// --- requests -------------------------------------------------------------------------

void MVDealAndEntrustController::refreshEntrustData() {
    // Callbacks are bound weakly to this screen. On success the orders page and its rows go to
    // refreshed; on failure only the header ends and the old rows stay.
    MVTradeTool::getEntrustsTodayWithParam(
        firstPage(),
        kit::weakBind(this, [](MVDealAndEntrustController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.refreshed(s.entrust_, s.entrustArr_, reply); }),
        kit::weakBind(this, [](MVDealAndEntrustController& s) { s.entrust_.header->endRefreshing(); }));
    // Armed whatever the outcome, so a request that never answers still stops the spinner.
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVDealAndEntrustController::refreshDealData() {
    MVTradeTool::getDetailsTodayWithParam(
        firstPage(),
        kit::weakBind(this, [](MVDealAndEntrustController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.refreshed(s.deal_, s.dealsArr_, reply); }),
        kit::weakBind(this, [](MVDealAndEntrustController& s) { s.deal_.header->endRefreshing(); }));
    endRefreshingAfter(kRefreshSafetySeconds);
}

template <typename Model>
void MVDealAndEntrustController::refreshed(Page& page, std::vector<Model>& rows, const kit::Json& reply) {
    page.header->endRefreshing();
    // Rows are replaced, never appended, since only page 0 is fetched.
    rows = Model::arrayFromDicts(kit::valueForKey(reply, "data"));
    if (!rows.empty()) {
        // The placeholder is held weakly; if it no longer exists there is nothing to remove.
        if (auto noData = page.noData.lock()) noData->removeFromSuperview();
    } else {
        setUpNoDataViewWithTableView(*page.table);
    }
    // Reloads last, so numberOfRowsInSection reads the new vector.
    page.table->reloadData();
}

void MVDealAndEntrustController::endRefreshingAfter(int seconds) {
    // Finished calls are dropped so the list does not grow with every pull; std::list keeps
    // pending calls in place when a new one is added.
    safeties_.remove_if([](const kit::DelayedCall& c) { return !c.isPending(); });
    safeties_.emplace_back().start(seconds, [this] {
        // Each call checks both lists, whichever request armed it. Example: orders pulled at 0 s
        // and deals at 5 s give calls firing at 15 s and 20 s, each ending any header still
        // refreshing.
        for (Page* page : {&entrust_, &deal_})
            if (page->header->isRefreshing()) page->header->endRefreshing();
    });
}

void MVDealAndEntrustController::setUpNoDataViewWithTableView(kit::TableView& tableView) {
    if (Page* page = pageOf(tableView)) TwoPageLists::showNoData(page->noData, tableView);
}

// --- lists ----------------------------------------------------------------------------

int MVDealAndEntrustController::numberOfRowsInSection(kit::TableView& tableView, int) {
    if (&tableView == entrust_.table.get()) return static_cast<int>(entrustArr_.size());
    if (&tableView == deal_.table.get()) return static_cast<int>(dealsArr_.size());
    return 0;
}

std::shared_ptr<kit::TableViewCell> MVDealAndEntrustController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                      kit::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The deals table gets deal cells; every other table gets an orders cell, filled only when it
    // is the orders list.
    if (&tableView == deal_.table.get()) {
        auto cell = MVCurrentDealCell::cellWithTableView(tableView);
        // A row past the vector's end returns the dequeued cell unfilled.
        if (row < dealsArr_.size()) {
            cell->setDetailsTodayModel(dealsArr_[row]);
            cell->setAccessibilityIdentifier("deal_" + dealsArr_[row].id);
        }
        return cell;
    }
    auto cell = MVCurrentEntrustCell::cellWithTableView(tableView);
    if (&tableView == entrust_.table.get() && row < entrustArr_.size()) {
        cell->setEntrustsTodayModel(entrustArr_[row]);
        cell->setAccessibilityIdentifier("entrust_" + entrustArr_[row].id);
    }
    return cell;
}

double MVDealAndEntrustController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    // Both lists use the same fixed row height.
    return TodayRowCell::rowHeight();
}

void MVDealAndEntrustController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto detail = std::make_shared<MVDealDetailController>();
    if (&tableView == deal_.table.get() && row < dealsArr_.size()) {
        // The title is set before the detail loads, because its viewDidLoad reads the title to
        // choose nine deal rows or seven order rows and fills them from the model set here.
        detail->setTitle(kDealTitle);
        detail->setDetailsTodayModel(dealsArr_[row]);
    } else if (&tableView == entrust_.table.get() && row < entrustArr_.size()) {
        detail->setTitle(kEntrustTitle);
        detail->setEntrustsTodayModel(entrustArr_[row]);
    } else {
        // A row outside its vector, or an unknown table, opens nothing.
        return;
    }
    // Wrapped in a navigation controller because the detail's close button dismisses through
    // navigationController().
    presentViewController(std::make_shared<kit::NavigationController>(detail), true);
}
