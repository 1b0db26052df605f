/*
 * Builds the warning screen's grouped table and fills it from a single warn-info request.
 * viewDidLoad sets the title and back button, builds the table, then sends the request.
 * setupTableView makes the two amount rows, the two reason headers and the footer once and keeps
 * them in fields. The reply goes to warningInfoLoaded, which replaces the figures and loans,
 * writes the amounts into the kept rows and reloads. Section 0 always serves those kept rows, and
 * section 1 builds one loan cell per loan.
 */
#include "financing/MVWarningController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "financing/MVTLoanInfoCell.h"
#include "financing/MarginSections.h"
#include "home/MVHomeTool.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"

namespace {

// Used as one field of the table's content inset, so the content can scroll clear of a bar of this
// height.
constexpr double kNavigationBarHeight = 64;

// Reason texts by section: index 0 heads the amount rows and index 1 heads the loans. headers_ is
// filled from them in the same order.
const char* const kReasons[2] = {"账户资金已触发亏损警告线，请保持关注", "借款即将到期，请及时卖出股票以确保足额还款"};

}  // namespace

MVWarningController::MVWarningController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVWarningController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("预警");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupTableView();
    // This is the only call, so the figures are fetched once per view load. Until the reply
    // arrives, the table shows untitled amounts and no loan rows.
    getWarningInfoWithRequest();
}

void MVWarningController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setContentInset({0, 0, kNavigationBarHeight, 0});
    tableView_->setBackgroundColor(Palette::screenGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    amountCells_[0] = MarginSections::amountRow("亏损警告线", "message_warningline", 0);
    amountCells_[1] = MarginSections::amountRow("当前账户资金", "recharge_rmb", 1);
    // headers_[s] is built from kReasons[s] at 30 grid units, and viewForHeaderInSection later
    // returns it for section s.
    for (int s = 0; s < 2; ++s) headers_[s] = MarginSections::reasonHeader(kReasons[s], Palette::warningReason(), 30);
    footer_ = MarginSections::gapFooter();
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);
}

void MVWarningController::getWarningInfoWithRequest() {
    // Only success is handled: the failure handler is empty, so a failed request leaves the screen
    // as it was built. The reply reaches warningInfoLoaded through kit::weakBind rather than
    // through the raw pointer.
    MVHomeTool::getWarnInfoWithParam(
        nullptr,
        kit::weakBind(this, [](MVWarningController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.warningInfoLoaded(reply); }),
        [](const auto&, const auto&) {});
}

void MVWarningController::warningInfoLoaded(const kit::Json& reply) {
    const kit::Json data = kit::valueForKey(reply, "data");
    // The figures and the loan list both come from the same data object, so each reply replaces
    // both together.
    warningInfoModel_ = MVWarningInfoModel::fromDict(data);
    loanInfoArr_ = MVLoanInfoModel::arrayFromDicts(kit::valueForKey(data, "loans"));
    // The kept cells are filled in place, in the order setupTableView set: row 0 gets the warning
    // line and row 1 gets the funds.
    MarginSections::showAmount(*amountCells_[0], warningInfoModel_.warnLine);
    MarginSections::showAmount(*amountCells_[1], warningInfoModel_.totalMoney);
    tableView_->reloadData();
}

// --- table ------------------------------------------------------------------------------

int MVWarningController::numberOfRowsInSection(kit::TableView&, int section) {
    // Section 0 is fixed at the two amount rows. Section 1 has one row per loan and is empty
    // before the reply.
    return section == 0 ? 2 : static_cast<int>(loanInfoArr_.size());
}

std::shared_ptr<kit::TableViewCell> MVWarningController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                               kit::IndexPath indexPath) {
    // Returns the kept cell itself rather than a reused one, so the amounts written by
    // warningInfoLoaded stay on screen.
    if (indexPath.section == 0) return amountCells_[indexPath.row];
    auto cell = MVTLoanInfoCell::cellWithTableView(tableView);
    cell->setBackgroundColor(kit::Color::white());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The row index stays inside loanInfoArr_ because the row count is the array's size and a
    // reload follows each replacement.
    cell->setLoanInfoModel(loanInfoArr_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double MVWarningController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) {
    // Heights are in design units: 100 for an amount row and 131 for a loan row.
    return scaleHeight6(indexPath.section == 0 ? 100 : 131);
}

double MVWarningController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight(30.3); }

double MVWarningController::heightForFooterInSection(kit::TableView&, int section) {
    // Only section 0 has the grey gap under it. Section 1 gets a near-zero height and no footer
    // view.
    return section == 0 ? scaleHeight6(42) : 0.1;
}

std::shared_ptr<kit::View> MVWarningController::viewForHeaderInSection(kit::TableView&, int section) {
    return headers_[section];
}

std::shared_ptr<kit::View> MVWarningController::viewForFooterInSection(kit::TableView&, int section) {
    return section == 0 ? footer_ : nullptr;
}

void MVWarningController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    // Tapping a row does nothing beyond clearing the selection without animation.
    tableView.deselectRowAtIndexPath(indexPath, false);
}
