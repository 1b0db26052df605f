/*
 * Shows the paged list of wallet records. paging_ wires pull-to-refresh and load-more to the table
 * and hands out tickets, so a reply that a newer request has overtaken is dropped. A refresh
 * replaces the list with page 1, and loading more appends the next page. Whenever the list is
 * empty, noDataView_ covers the table. Tapping a recharge or a withdrawal opens its detail screen.
 */
#include "wallet/MVFundsDetailController.h"

#include "account/MVUserTool.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "wallet/MVFundsDetailCell.h"
#include "wallet/MVRechargeResultController.h"

namespace {

// Bottom content inset, so the last rows can scroll up clear of the bottom 64 points.
constexpr double kBottomInset = 64;

// The reply's "success" flag read as a bool; a missing flag reads false.
bool succeeded(const kit::Json& reply) { return kit::boolValue(kit::valueForKey(reply, "success")); }

}  // namespace

MVFundsDetailController::MVFundsDetailController() = default;

void MVFundsDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("充值提现记录");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");

    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    tableView_->setContentInset({0, 0, kBottomInset, 0});
    tableView_->setBackgroundColor(Palette::screenGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);
    noDataView_ = std::make_shared<KDNoDataView>();
    // Pulling down refreshes and reaching the end loads more; both go through paging_.
    paging_.attach(tableView_, [this] { refreshNewData(); }, [this] { loadMoreData(); });
}

std::shared_ptr<KDNoDataView> MVFundsDetailController::noDataView() const {
    // The placeholder is returned only while it is on screen.
    return noDataView_->superview() ? noDataView_ : nullptr;
}

// --- loading --------------------------------------------------------------------------

void MVFundsDetailController::refreshNewData() {
    // The ticket marks this refresh; refreshed ignores the reply if another refresh has started
    // since.
    const long long ticket = paging_.refreshStarted();
    MVUserTool::getWalletRecordsWithParam(
        {{"page", 1}},
        kit::weakBind(this, [ticket](MVFundsDetailController& screen, const ZTHTTPClient::OperationPtr&,
                                     const kit::Json& reply) { screen.refreshed(ticket, reply); }),
        kit::weakBind(this, [](MVFundsDetailController& screen) { screen.paging_.endRefreshing(); }));
}

void MVFundsDetailController::loadMoreData() {
    const auto next = paging_.loadMoreStarted();
    // When paging_ starts no load, nothing is asked for.
    if (!next) return;
    MVUserTool::getWalletRecordsWithParam(
        {{"page", next->page}},
        kit::weakBind(this, [next = *next](MVFundsDetailController& screen, const ZTHTTPClient::OperationPtr&,
                                           const kit::Json& reply) { screen.loadedMore(next.ticket, next.page, reply); }),
        kit::weakBind(this, [](MVFundsDetailController& screen) { screen.paging_.endRefreshing(); }));
}

void MVFundsDetailController::refreshed(long long ticket, const kit::Json& reply) {
    // A stale reply returns without stopping the spinner; the current request will stop it.
    if (!paging_.isCurrent(ticket)) return;
    paging_.endRefreshing();
    // A refused refresh keeps the rows shown.
    if (!succeeded(reply)) return;
    fundDetailArr_.clear();
    paging_.setCurrentPage(1);
    appendRecords(kit::valueForKey(reply, "data"));
}

void MVFundsDetailController::loadedMore(long long ticket, int page, const kit::Json& reply) {
    // The spinner stops even for stale or refused replies.
    paging_.endRefreshing();
    // Refused, or overtaken by a refresh: the page is asked for again next time.
    if (!paging_.isCurrent(ticket) || !succeeded(reply)) return;
    const kit::Json data = kit::valueForKey(reply, "data");
    // Without a next page, the person is told all is loaded, the page just read becomes the
    // current one, and its records are still appended.
    if (!kit::boolValue(kit::valueForKey(data, "hasNext"))) {
        Service::showErrorWithMsg("已加载全部");
        paging_.setCurrentPage(page);
    } else {
        const kit::Json sent = kit::valueForKey(data, "page");
        // The page the service names is used; when it is empty, the requested page is kept.
        paging_.setCurrentPage(kit::isEmptyValue(sent) ? page : static_cast<int>(kit::integerValue(sent)));
    }
    appendRecords(data);
}

void MVFundsDetailController::appendRecords(const kit::Json& data) {
    // The records sit in "data" inside the reply's "data".
    for (const auto& record : MVFundDetailModel::arrayFromDicts(kit::valueForKey(data, "data")))
        fundDetailArr_.push_back(std::make_shared<MVFundDetailModel>(record));
    showPlaceholderIfEmpty();
    tableView_->reloadData();
}

void MVFundsDetailController::showPlaceholderIfEmpty() {
    // The placeholder is always taken away first, then put back only when no records remain.
    noDataView_->removeFromSuperview();
    if (!fundDetailArr_.empty()) return;
    const kit::Size screen = kit::Screen::size();
    noDataView_->setFrame({0, 0, screen.width, screen.height});
    tableView_->addSubview(noDataView_);
}

// --- the table ------------------------------------------------------------------------

int MVFundsDetailController::numberOfRowsInSection(kit::TableView&, int) {
    // One section holds every record, in the order the pages arrived.
    return static_cast<int>(fundDetailArr_.size());
}

std::shared_ptr<kit::TableViewCell> MVFundsDetailController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   kit::IndexPath indexPath) {
    auto cell = MVFundsDetailCell::cellWithTableView(table);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // at() throws when the row is past the list, instead of reading outside it.
    cell->setFundDetailModel(fundDetailArr_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double MVFundsDetailController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return scaleHeight(55.5);
}

void MVFundsDetailController::didSelectRowAtIndexPath(kit::TableView& table, kit::IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    const auto& record = fundDetailArr_.at(static_cast<std::size_t>(indexPath.row));
    const long long type = kit::integerValue(record->tradeType);
    auto nav = navigationController();
    // A second tap while the first detail slides in opens nothing more.
    if ((type != 1 && type != 2) || !nav || nav->topViewController().get() != this) return;
    auto detail = std::make_shared<MVRechargeResultController>();
    detail->setIsRechargeType(type == 1);
    // The detail screen is told it was opened from the records list.
    detail->setFromFundDetail(true);
    detail->setFundDetailModel(record);
    nav->pushViewController(detail, true);
}
