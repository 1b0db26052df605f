/*
 * Lists the user's past loans in a plain table. viewDidLoad builds the table, the header and the
 * no-data view, attaches a pull-to-refresh header whose action is refreshData, and starts the
 * first refresh through that header. refreshData asks MVLoansTool for page 1 and tags the request
 * with a serial. historyArrived keeps only the reply to the latest serial, replaces
 * historyRecordArray_, shows or hides the no-data view, and reloads the table. Row count, cells
 * and taps all read that one array, and a tap pushes MVCapitalDetailController for the loan on
 * that row.
 */
#include "financing/MVHistoryRecordsController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVHistoryRecordsCell.h"
#include "financing/MVLoansTool.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {
constexpr double kBarsHeight = 64;
}  // namespace

MVHistoryRecordsController::MVHistoryRecordsController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenBlue()}) {}

void MVHistoryRecordsController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("历史记录");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupTableView();
    refreshHeader_ = kit::RefreshHeader::attach(tableView_, [this] { refreshData(); });
    // The first load goes through the header, not through refreshData directly, and starts
    // kFirstRefreshDelay (0.25 s) after loading; the header must already be attached, hence this
    // order.
    firstRefresh_.start(kFirstRefreshDelay, [this] { refreshHeader_->beginRefreshing(); });
}

void MVHistoryRecordsController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    Service::hideAlertView();
}

void MVHistoryRecordsController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    tableView_->setBackgroundColor(Palette::headerGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    // The bottom inset of kBarsHeight (64) lets the last row scroll 64 points clear of the table's
    // bottom edge.
    tableView_->setContentInset({0, 0, kBarsHeight, 0});
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);

    headerView_ = std::make_shared<MVHeaderView>(scaleFrame({0, 0, 320, 42.5}));
    headerView_->setTitles({"配资金额(元)", "借款日期", "还款日期", "状态"});

    noDataView_ = std::make_shared<KDNoDataView>();
    noDataView_->awakeFromNib();
    const kit::Size screen = kit::Screen::size();
    // The no-data view is sized to the whole screen but only enters the table later, through
    // setUpNoDataView.
    noDataView_->setFrame({0, 0, screen.width, screen.height});
}

// --- the list ----------------------------------------------------------------------------

void MVHistoryRecordsController::refreshData() {
    // Each refresh takes a new serial: two quick pulls give serials 1 and 2, and a late reply for
    // 1 is then ignored in historyArrived. A failure only ends the spinner and leaves the old rows
    // in place.
    const unsigned serial = ++refreshSerial_;
    MVLoansTool::getLoanHistoryWithParam(
        {{"page", "1"}},
        kit::weakBind(this, [serial](MVHistoryRecordsController& screen, const ZTHTTPClient::OperationPtr&,
                                     const kit::Json& reply) { screen.historyArrived(serial, reply); }),
        kit::weakBind(&MVHistoryRecordsController::endRefreshing, this));
    // The spinner is stopped after kRefreshSafetySeconds (15) whether or not any callback runs.
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVHistoryRecordsController::historyArrived(unsigned serial, const kit::Json& reply) {
    if (serial != refreshSerial_) return;
    // The whole array is replaced from reply.data.loans; nothing is appended.
    historyRecordArray_ = MVLoansModel::arrayFromDicts(kit::valueForKey(kit::valueForKey(reply, "data"), "loans"));
    // An empty list puts the no-data view inside the table, so it scrolls with it; a non-empty
    // list takes it away.
    if (historyRecordArray_.empty()) setUpNoDataView();
    else removeNoDataView();
    endRefreshing();
    tableView_->reloadData();
}

void MVHistoryRecordsController::endRefreshingAfter(int seconds) {
    refreshSafety_.start(seconds, [this] { endRefreshing(); });
}

void MVHistoryRecordsController::endRefreshing() {
    // The check lets the safety timer, the failure callback and historyArrived each call this in
    // any order without ending a refresh that is not running.
    if (refreshHeader_ && refreshHeader_->isRefreshing()) refreshHeader_->endRefreshing();
}

void MVHistoryRecordsController::setUpNoDataView() {
    if (!noDataView_->superview()) tableView_->addSubview(noDataView_);
}

void MVHistoryRecordsController::removeNoDataView() { noDataView_->removeFromSuperview(); }

// --- the table -----------------------------------------------------------------------------

int MVHistoryRecordsController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(historyRecordArray_.size());
}

std::shared_ptr<kit::TableViewCell> MVHistoryRecordsController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                     kit::IndexPath indexPath) {
    auto cell = MVHistoryRecordsCell::cellWithTableView(tableView);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // at() throws for a row past the array; the row count comes from the same array, so reloadData
    // keeps the two in step.
    cell->setLoansModel(historyRecordArray_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double MVHistoryRecordsController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return scaleHeight(42.5);
}

double MVHistoryRecordsController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight(42.5); }

std::shared_ptr<kit::View> MVHistoryRecordsController::viewForHeaderInSection(kit::TableView&, int) {
    return headerView_;
}

void MVHistoryRecordsController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A tap on a row that is no longer in the array does nothing.
    if (row >= historyRecordArray_.size()) return;
    auto detail = std::make_shared<MVCapitalDetailController>();
    detail->setLoansModel(historyRecordArray_[row]);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
