/*
 * Runs the message centre's two lists through one Page record each. viewDidLoad builds the pager,
 * both tables and their pull controls, then a short delayed call starts the system list's first
 * refresh. A pull-down calls refresh, which bumps the page's generation so that older replies are
 * dropped. A pull-up calls loadMore, which asks for current+1 under a new ticket so that only the
 * latest load-more ends the footer. Both arm a 15-second time-out. pageOf maps a table back to its
 * Page for every table callback.
 */
#include "home/MVMessageController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/TwoPageLists.h"
#include "app/UIViewExtension.h"
#include "home/MVMessageCell.h"
#include "home/MVMessageDetailController.h"
#include "home/MVMessageTool.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {

// Read, as the service marks it.
void markRead(MVMessageModel& message) {
    // Sets the field to the string "1". MVMessageCell tests this same field to pick the white
    // background of a read message.
    static const std::string kRead(1, '1');
    message.read = kRead;
}

}  // namespace

MVMessageController::MVMessageController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVMessageController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setupScrollView();
    setupTableView();
    // The refresh controls are attached only after setupTableView, because they need the tables.
    // Each control's action runs the refresh or load-more of its own page.
    system_.header = kit::RefreshHeader::attach(system_.table, [this] { refreshSystemData(); });
    system_.footer = kit::RefreshFooter::attach(system_.table, [this] { loadMoreSystemData(); });
    activity_.header = kit::RefreshHeader::attach(activity_.table, [this] { refreshActivityData(); });
    activity_.footer = kit::RefreshFooter::attach(activity_.table, [this] { loadMoreActivityData(); });
    // Only the system list loads by itself: a quarter second after load, its header starts, shows
    // the spinner and calls refreshSystemData. The activity list waits for toRightPage.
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
    // Built once and reused, because the navigation bar and scrollViewDidScroll must both see the
    // same instance.
    if (!titleView_) titleView_ = TwoPageLists::titleView("系统通知", "活动消息", kit::weakOf(this));
    return titleView_;
}

void MVMessageController::setupScrollView() {
    scrollView_ = TwoPageLists::pager(*view(), kit::weakOf(this), "messagePager");
}

void MVMessageController::setupTableView() {
    system_.table = TwoPageLists::list(*scrollView_, 0, Palette::screenGray(), kit::weakOf(this), kit::weakOf(this),
                                       "noteTableView");
    // The activity table sits one screen width to the right, which makes it the pager's second
    // page.
    activity_.table = TwoPageLists::list(*scrollView_, kit::Screen::size().width, Palette::screenGray(),
                                         kit::weakOf(this), kit::weakOf(this), "activityTableView");
}

// Tables are matched by address, so only this screen's two tables map to a Page. Any other table
// gets null, which the row count treats as zero rows.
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

void MVMessageController::toLeftPage() { TwoPageLists::moveTo(*scrollView_, false); }

void MVMessageController::toRightPage() {
    TwoPageLists::moveTo(*scrollView_, true);
    // The flag flips only once, so only the first switch loads the activity list. After that, only
    // a pull-down reloads it.
    if (!shouldReloadActivityData_) {
        shouldReloadActivityData_ = true;
        refreshActivityData();
    }
}

void MVMessageController::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // The two tables also report their scrolling here, but only the pager's offset decides which
    // page is shown.
    if (&scrollView != scrollView_.get()) return;
    const auto page = TwoPageLists::restingPage(scrollView, *titleView());
    // There is no page while the pager rests between pages. A value of true means the right page.
    if (!page) return;
    if (*page) toRightPage();
    else toLeftPage();
}

// --- requests -------------------------------------------------------------------------

kit::Json MVMessageController::listParam(const Page& page, long long pageIndex) {
    // Ten rows per page. Only the page number and the list's source change from one request to the
    // next.
    return {{"pageIndex", std::to_string(pageIndex)}, {"pageSize", "10"}, {"status", "3"}, {"source", page.source}};
}

void MVMessageController::refreshSystemData() { refresh(system_); }
void MVMessageController::refreshActivityData() { refresh(activity_); }
void MVMessageController::loadMoreSystemData() { loadMore(system_); }
void MVMessageController::loadMoreActivityData() { loadMore(activity_); }

void MVMessageController::refresh(Page& page) {
    // Bumping the generation makes every reply, failure and load-more still running for this page
    // stale.
    const unsigned generation = ++page.generation;
    Page* p = &page;
    MVMessageTool::getMessagesWithParam(
        listParam(page, 1),
        kit::weakBind(this, [p, generation](MVMessageController& screen, const ZTHTTPClient::OperationPtr&,
                                            const kit::Json& reply) { screen.refreshed(*p, generation, reply); }),
        kit::weakBind(this, [p, generation](MVMessageController&) {
            // A failure ends the header only if no newer refresh has started, because a newer
            // refresh then owns the spinner.
            if (generation == p->generation) p->header->endRefreshing();
        }));
    // If neither a reply nor a failure arrives, the header still ends after 15 seconds. A current
    // reply cancels this timer in refreshed.
    page.refreshTimeout.start(kRefreshSafetySeconds, [p] {
        if (p->header->isRefreshing()) p->header->endRefreshing();
    });
}

void MVMessageController::loadMore(Page& page) {
    // With no connection, no request is sent and the footer ends at once. current is unchanged, so
    // the next pull asks for the same page.
    if (!Service::isConnectionAvailable()) {
        page.footer->endRefreshing();
        return;
    }
    // The generation is only read here, so a refresh that starts meanwhile makes this load-more
    // stale. The new ticket makes the end of any earlier load-more ignored.
    const unsigned generation = page.generation;
    const unsigned ticket = ++page.loadMoreTicket;
    // For example, after pages 1 and 2 are shown, current is 2 and this asks for page 3.
    const long long asked = page.current + 1;
    Page* p = &page;
    MVMessageTool::getMessagesWithParam(
        listParam(page, asked),
        kit::weakBind(this, [p, generation, ticket, asked](MVMessageController& screen,
                                                           const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
            screen.loadedMore(*p, generation, ticket, asked, reply);
        }),
        kit::weakBind(this, [p, ticket](MVMessageController& screen) { screen.loadMoreEnded(*p, ticket); }));
    // The time-out goes through loadMoreEnded, so the time-out of an older ticket does nothing.
    page.loadMoreTimeout.start(kRefreshSafetySeconds, [this, p, ticket] { loadMoreEnded(*p, ticket); });
}

// Ends the footer when `ticket` is the load-more it shows; an older one's end
// (a late reply, a failure) leaves a newer load-more running.
void MVMessageController::loadMoreEnded(Page& page, unsigned ticket) {
    if (ticket != page.loadMoreTicket) return;
    page.loadMoreTimeout.cancel();
    if (page.footer->isRefreshing()) page.footer->endRefreshing();
}

void MVMessageController::refreshed(Page& page, unsigned generation, const kit::Json& reply) {
    if (generation != page.generation) return;
    // A current reply restarts the list: the time-out is cancelled, the no-more state is cleared,
    // current and pagesShown go back to page 1, and the rows are replaced by the reply's rows.
    page.refreshTimeout.cancel();
    page.header->endRefreshing();
    page.footer->resetNoMoreData();
    page.current = 1;
    page.pagesShown = {1};
    page.rows.clear();
    appendRows(page, reply);
    // An empty first page shows the placeholder. A non-empty one removes it if it still exists.
    if (!page.rows.empty()) {
        if (auto noData = page.noData.lock()) noData->removeFromSuperview();
    } else {
        setUpNoDataViewWithTableView(*page.table);
    }
    page.table->reloadData();
}

void MVMessageController::loadedMore(Page& page, unsigned generation, unsigned ticket, long long asked,
                                     const kit::Json& reply) {
    // A refresh began meanwhile: its rows stand; this page would repeat or skip.
    if (generation != page.generation) return loadMoreEnded(page, ticket);
    const kit::Json data = kit::valueForKey(reply, "data");
    const long long returned = kit::integerValue(kit::valueForKey(data, "page"));
    // The reply's page number wins when it is positive; a missing or zero one falls back to the
    // page asked for. For example, asking for 3 with no page in the reply gives 3.
    const long long shown = returned > 0 ? returned : asked;
    // Two load-mores that asked for the same page (the first outlived its
    // time-out) bring it once.
    if (!page.pagesShown.insert(shown).second) return loadMoreEnded(page, ticket);
    page.current = shown;
    appendRows(page, reply);
    // If hasNext is set, only this load-more ends. Otherwise the all-loaded message shows and the
    // footer stays in its no-more state.
    if (kit::boolValue(kit::valueForKey(data, "hasNext"))) {
        loadMoreEnded(page, ticket);
    } else {
        Service::showErrorWithMsg(kAllLoaded);
        // Nothing further to ask for until the next refresh.
        page.loadMoreTimeout.cancel();
        page.footer->endRefreshingWithNoMoreData();
    }
    page.table->reloadData();
}

void MVMessageController::appendRows(Page& page, const kit::Json& reply) {
    // Rows come from reply.data.data. Any id opened earlier on this list is marked read, so an
    // opened message stays drawn as read after a refresh replaces the rows.
    for (MVMessageModel& m : MVMessageModel::arrayFromDicts(kit::valueForKey(kit::valueForKey(reply, "data"), "data"))) {
        if (!m.id.empty() && page.readIds.count(m.id)) markRead(m);
        page.rows.push_back(std::move(m));
    }
}

void MVMessageController::setUpNoDataViewWithTableView(kit::TableView& tableView) {
    // A table that is neither of the two lists gets no placeholder.
    if (Page* page = pageOf(tableView)) TwoPageLists::showNoData(page->noData, tableView);
}

// --- tables ---------------------------------------------------------------------------

int MVMessageController::numberOfRowsInSection(kit::TableView& tableView, int) {
    const Page* page = pageOf(tableView);
    return page ? static_cast<int>(page->rows.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> MVMessageController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                               kit::IndexPath indexPath) {
    auto cell = MVMessageCell::cellWithTableView(tableView);
    // A row past the end of the list leaves the dequeued cell unchanged.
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
    // The detail screen receives its copy of the row before markRead runs, so it sees the read
    // flag as the list had it.
    auto detail = std::make_shared<MVMessageDetailController>();
    detail->setMessageModel(message);
    // Kept on the device only; the service is not told.
    markRead(message);
    // A message with no id is drawn as read now, but not after the next refresh, because readIds
    // cannot hold it.
    if (!message.id.empty()) page->readIds.insert(message.id);
    // The detail screen is pushed only when this screen is inside a navigation controller.
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
