#include "home/MVMessageController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "home/MVMessageCell.h"
#include "home/MVMessageDetailController.h"
#include "home/MVMessageTool.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {
constexpr double kNavigationBarHeight = 64;
}

MVMessageController::MVMessageController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVMessageController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setupScrollView();
    setupTableView();
    system_.header = kit::RefreshHeader::attach(system_.table, [this] { refreshSystemData(); });
    system_.footer = kit::RefreshFooter::attach(system_.table, [this] { loadMoreSystemData(); });
    activity_.header = kit::RefreshHeader::attach(activity_.table, [this] { refreshActivityData(); });
    activity_.footer = kit::RefreshFooter::attach(activity_.table, [this] { loadMoreActivityData(); });
    firstRefresh_.start(kFirstRefreshDelay, [this] { system_.header->beginRefreshing(); });
}

void MVMessageController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    setupNavigationBar();
    // A message opened meanwhile is drawn as read.
    system_.table->reloadData();
    activity_.table->reloadData();
}

// --- building -------------------------------------------------------------------------

void MVMessageController::setupNavigationBar() {
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    navigationItem()->setTitleView(titleView());
}

const std::shared_ptr<MVTitleView>& MVMessageController::titleView() {
    if (!titleView_) {
        const double W = kit::Screen::size().width;
        titleView_ = MVTitleView::titleView();
        titleView_->setFrame({W * 72 / 320, 10, W * 176 / 320, 25});
        titleView_->setLeftTitle("系统通知");
        titleView_->setRightTitle("活动消息");
        titleView_->setDelegate(kit::weakOf(this));
    }
    return titleView_;
}

void MVMessageController::setupScrollView() {
    const kit::Size screen = kit::Screen::size();
    scrollView_ = std::make_shared<kit::ScrollView>(view()->bounds());
    scrollView_->setDelegate(kit::weakOf(this));
    scrollView_->setPagingEnabled(true);
    scrollView_->setContentSize({2 * screen.width, screen.height - kNavigationBarHeight});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setAccessibilityIdentifier("messagePager");
    view()->addSubview(scrollView_);
}

std::shared_ptr<kit::TableView> MVMessageController::makeTable(double x) {
    kit::Rect frame = scrollView_->bounds();
    frame.origin.x = x;
    auto table = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    table->setContentInset({0, 0, kNavigationBarHeight, 0});
    table->setBackgroundColor(Palette::screenGray());
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->setDataSource(kit::weakOf(this));
    table->setDelegate(kit::weakOf(this));
    scrollView_->addSubview(table);
    return table;
}

void MVMessageController::setupTableView() {
    system_.table = makeTable(0);
    system_.table->setAccessibilityIdentifier("noteTableView");
    activity_.table = makeTable(kit::Screen::size().width);
    activity_.table->setAccessibilityIdentifier("activityTableView");
}

MVMessageController::Page* MVMessageController::pageOf(const kit::TableView& tableView) {
    if (&tableView == system_.table.get()) return &system_;
    if (&tableView == activity_.table.get()) return &activity_;
    return nullptr;
}

// --- pages ----------------------------------------------------------------------------

void MVMessageController::switchBtnDidClick(int tag) {
    if (tag == MVTitleView::kLeftTag) toLeftPage();
    else toRightPage();
}

void MVMessageController::toLeftPage() {
    if (scrollView_->contentOffset().x != 0) scrollView_->setContentOffset({0, 0}, true);
}

void MVMessageController::toRightPage() {
    const double W = kit::Screen::size().width;
    // Already there when the swipe itself brought the pager here.
    if (scrollView_->contentOffset().x != W) scrollView_->setContentOffset({W, 0}, true);
    if (!shouldReloadActivityData_) {
        shouldReloadActivityData_ = true;
        refreshActivityData();
    }
}

void MVMessageController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get()) return;
    const double x = scrollView.contentOffset().x;
    const bool right = x == kit::Screen::size().width;
    if (!right && x != 0) return;  // mid-swipe
    if (right) toRightPage();
    else toLeftPage();
    if (auto b = titleView()->leftBtn()) b->setSelected(!right);
    if (auto b = titleView()->rightBtn()) b->setSelected(right);
}

// --- requests -------------------------------------------------------------------------

kit::Json MVMessageController::listParam(const Page& page, long long pageIndex) {
    return {{"pageIndex", std::to_string(pageIndex)}, {"pageSize", "10"}, {"status", "3"}, {"source", page.source}};
}

void MVMessageController::refreshSystemData() { refresh(system_); }
void MVMessageController::refreshActivityData() { refresh(activity_); }
void MVMessageController::loadMoreSystemData() { loadMore(system_); }
void MVMessageController::loadMoreActivityData() { loadMore(activity_); }

void MVMessageController::refresh(Page& page) {
    const unsigned generation = ++page.generation;
    Page* p = &page;
    MVMessageTool::getMessagesWithParam(
        listParam(page, 1),
        kit::weakBind(this, [p, generation](MVMessageController& screen, const ZTHTTPClient::OperationPtr&,
                                            const kit::Json& reply) { screen.refreshed(*p, generation, reply); }),
        kit::weakBind(this, [p](MVMessageController&) { p->header->endRefreshing(); }));
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVMessageController::loadMore(Page& page) {
    if (!Service::isConnectionAvailable()) {
        page.footer->endRefreshing();
        return;
    }
    const unsigned generation = page.generation;
    const long long asked = page.current + 1;
    Page* p = &page;
    MVMessageTool::getMessagesWithParam(
        listParam(page, asked),
        kit::weakBind(this, [p, generation, asked](MVMessageController& screen, const ZTHTTPClient::OperationPtr&,
                                                   const kit::Json& reply) {
            screen.loadedMore(*p, generation, asked, reply);
        }),
        kit::weakBind(this, [p](MVMessageController&) { p->footer->endRefreshing(); }));
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVMessageController::refreshed(Page& page, unsigned generation, const kit::Json& reply) {
    if (generation != page.generation) return;
    page.header->endRefreshing();
    page.footer->resetNoMoreData();
    page.current = 1;
    page.rows.clear();
    appendRows(page, reply);
    if (!page.rows.empty()) {
        if (auto noData = page.noData.lock()) noData->removeFromSuperview();
    } else {
        setUpNoDataViewWithTableView(*page.table);
    }
    page.table->reloadData();
}

void MVMessageController::loadedMore(Page& page, unsigned generation, long long asked, const kit::Json& reply) {
    if (generation != page.generation) {
        // A refresh began meanwhile: its rows stand; this page would repeat or skip.
        page.footer->endRefreshing();
        return;
    }
    const kit::Json data = kit::valueForKey(reply, "data");
    const long long returned = kit::integerValue(kit::valueForKey(data, "page"));
    page.current = returned > 0 ? returned : asked;
    appendRows(page, reply);
    if (kit::boolValue(kit::valueForKey(data, "hasNext"))) {
        page.footer->endRefreshing();
    } else {
        Service::showErrorWithMsg(kAllLoaded);
        // Nothing further to ask for until the next refresh.
        page.footer->endRefreshingWithNoMoreData();
    }
    page.table->reloadData();
}

void MVMessageController::appendRows(Page& page, const kit::Json& reply) {
    for (MVMessageModel& m : MVMessageModel::arrayFromDicts(kit::valueForKey(kit::valueForKey(reply, "data"), "data"))) {
        if (!m.id.empty() && page.readIds.count(m.id)) m.read = "1";
        page.rows.push_back(std::move(m));
    }
}

void MVMessageController::endRefreshingAfter(int seconds) {
    safeties_.remove_if([](const kit::DelayedCall& c) { return !c.isPending(); });
    safeties_.emplace_back().start(seconds, [this] {
        for (Page* page : {&system_, &activity_}) {
            if (page->header->isRefreshing()) page->header->endRefreshing();
            if (page->footer->isRefreshing()) page->footer->endRefreshing();
        }
    });
}

void MVMessageController::setUpNoDataViewWithTableView(kit::TableView& tableView) {
    Page* page = pageOf(tableView);
    if (!page) return;
    // Held weakly: once taken off the table a new one is made.
    auto noData = page->noData.lock();
    if (!noData) {
        noData = std::make_shared<KDNoDataView>();
        page->noData = noData;
    }
    const kit::Size screen = kit::Screen::size();
    noData->setFrame({0, 0, screen.width, screen.height});
    tableView.addSubview(noData);
}

// --- tables ---------------------------------------------------------------------------

int MVMessageController::numberOfRowsInSection(kit::TableView& tableView, int) {
    const Page* page = pageOf(tableView);
    return page ? static_cast<int>(page->rows.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> MVMessageController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                               kit::IndexPath indexPath) {
    auto cell = MVMessageCell::cellWithTableView(tableView);
    if (const Page* page = pageOf(tableView); page && indexPath.row < static_cast<int>(page->rows.size()))
        cell->setMessageModel(page->rows[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double MVMessageController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return MVMessageCell::rowHeight();
}

double MVMessageController::heightForHeaderInSection(kit::TableView&, int) { return 0.1; }

void MVMessageController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    Page* page = pageOf(tableView);
    if (!page || indexPath.row >= static_cast<int>(page->rows.size())) return;
    MVMessageModel& message = page->rows[static_cast<std::size_t>(indexPath.row)];
    auto detail = std::make_shared<MVMessageDetailController>();
    detail->setMessageModel(message);
    // Kept on the device only; the service is not told.
    message.read = "1";
    if (!message.id.empty()) page->readIds.insert(message.id);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
