/*
 * Shows why an account at risk must add margin and how much. viewDidLoad builds a grouped table
 * with four ready-made amount cells, then asks MVHomeTool for the margin data. addBailLoaded
 * stores the supplement model and the asset list, writes the four amounts into their cells, builds
 * the bottom bar once and reloads the table. The table callbacks read only that stored state.
 * Section 0 holds the close-out line and the account funds. Section 1 holds one stock row per
 * asset, then the margin owed. Section 2 holds the debt row.
 */
#include "financing/MVAddBailController.h"

#include "app/MVWebController.h"
#include "app/MVWebModel.h"
#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/MVRechargeGate.h"
#include "financing/MVStockStatusCell.h"
#include "financing/MarginSections.h"
#include "home/MVHomeTool.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {

constexpr double kNavigationBarHeight = 64;

// One header text per section, in section order; setupTableView reads indexes 0 to 2, so this must
// keep exactly three entries to match headers_.
const char* const kReasons[3] = {"账户资金已触发亏损平仓线，需要补充保证金", "您持有的股票停牌，需要补充保证金",
                                 "您有逾期未还的借款需要补交"};

// Height of the bottom bar; setupTableView takes it off the table's height and setupBottomCell
// places the bar with it, so both agree on the strip the bar covers.
double barHeight() { return scaleHeight(51.5); }

// Builds one white label for the bar from a design frame scaled by scaleFrame6; interaction is off
// so a tap on the text goes to the bar button beneath it.
std::shared_ptr<kit::Label> barLabel(kit::Rect designFrame, const char* text, double fontUnits) {
    auto label = std::make_shared<kit::Label>(scaleFrame6(designFrame));
    label->setText(text);
    label->setTextColor(kit::Color::white());
    label->setFont(Fonts::grid(fontUnits));
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

MVAddBailController::MVAddBailController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVAddBailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("补充保证金");
    // The third argument makes the right-hand item whose tap lands in rightItemClick; the two
    // identifier calls below need both items to exist once this returns.
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::string("帮助"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    rightNavBtn()->setAccessibilityIdentifier("addBailHelp");
    setupTableView();
    // The request is made only after the table exists, because addBailLoaded writes into the
    // amount cells and reloads tableView_.
    getAddBailWithRequest();
}

void MVAddBailController::setupTableView() {
    kit::Rect frame = view()->bounds();
    // The table stops above the bottom bar and the navigation bar allowance, so the last section
    // is not hidden under the bar.
    frame.size.height -= barHeight() + kNavigationBarHeight;
    tableView_ = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(Palette::screenGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    // The four amount cells are made once here and handed back by cellForRowAtIndexPath instead of
    // being dequeued; their index order matches AmountRow and the amounts array in addBailLoaded.
    amountCells_[0] = MarginSections::amountRow("亏损平仓线", "open_line", 0);
    amountCells_[1] = MarginSections::amountRow("当前账户资金", "recharge_rmb", 1);
    amountCells_[2] = MarginSections::amountRow("须补交保证金", "myaccount_treasury", 1);
    amountCells_[3] = MarginSections::amountRow("欠款及罚息总额", "myaccount_treasury", 1);
    // Each of the three sections gets its reason header; only two footers exist, matching
    // viewForFooterInSection, which serves footers to sections 0 and 1 alone.
    for (int s = 0; s < 3; ++s) headers_[s] = MarginSections::reasonHeader(kReasons[s], Palette::riskReason(), 32);
    for (auto& footer : footers_) footer = MarginSections::gapFooter();
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);
}

void MVAddBailController::setupBottomCell() {
    // Returning early on an existing bar keeps repeated loads from stacking a second bar on the
    // view.
    if (bottomBar_) return;
    const kit::Size screen = kit::Screen::size();
    const double h = barHeight();
    // The bar takes the strip at the foot of the screen that setupTableView left free.
    bottomBar_ = std::make_shared<kit::Button>(kit::Rect(0, screen.height - h - kNavigationBarHeight, screen.width, h));
    bottomBar_->setBackgroundColor(Palette::accent());
    bottomBar_->setAccessibilityIdentifier("addBailBar");
    bottomBar_->addSubview(barLabel({26, 0, 520, 121}, "为避免影响交易，请补充保证金", 32));
    auto go = barLabel({375, 0, 320, 121}, "去充值", 36);
    go->setTextAlignment(kit::TextAlignment::Right);
    bottomBar_->addSubview(go);
    auto arrow = std::make_shared<kit::ImageView>(kit::Image::named("common_cell_accessory_gray"));
    arrow->setFrame(scaleFrame6({704, 48, 14, 26}));
    arrow->setUserInteractionEnabled(false);
    bottomBar_->addSubview(arrow);
    // The bar is this screen's own.
    bottomBar_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { gotoRecharge(); });
    setDefaultButton(bottomBar_);
    view()->addSubview(bottomBar_);
}

// --- taps -----------------------------------------------------------------------------

void MVAddBailController::rightItemClick() {
    ZTBaseController::rightItemClick();
    // The guide page is a path under the client's base URL, and it is pushed only when the screen
    // sits in a navigation stack.
    auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle(
        "补充保证金-帮助", ZTHTTPClient::baseURL() + "mobile/guide_supplement_earnest.html"));
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

// An ordinary top-up: the form opens with nothing fixed on it.
void MVAddBailController::gotoRecharge() { MVRechargeGate::open(*this, {}); }

// --- data -----------------------------------------------------------------------------

void MVAddBailController::getAddBailWithRequest() {
    // Only the success reply is handled, bound weakly to the screen; the failure handler does
    // nothing, so after a failed load the table stays empty and the bar is never built.
    MVHomeTool::getAddBailWithParam(
        nullptr,
        kit::weakBind(this, [](MVAddBailController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& data) { screen.addBailLoaded(data); }),
        [](const auto&, const auto&) {});
}

void MVAddBailController::addBailLoaded(const kit::Json& data) {
    safeMoneySupplementModel_ = MVSafeMoneySupplementModel::fromDict(kit::valueForKey(data, "safeMoneySupplement"));
    const kit::Json assets = kit::valueForKey(data, "safeMoneySupplementAsset");
    // A value that is not an array becomes an empty list; stockCount is then 0, and section 1
    // shows only the margin-owed row.
    safeMoneySupplementAssetArray_ = assets.is_array() ? assets : kit::Json::array();
    // Pointers in AmountRow order, so amount r lands in amountCells_[r].
    const std::string* amounts[4] = {&safeMoneySupplementModel_.closeSafeMoney, &safeMoneySupplementModel_.asset,
                                     &safeMoneySupplementModel_.planCashDeposit, &safeMoneySupplementModel_.debtMoney};
    for (int r = 0; r < 4; ++r) MarginSections::showAmount(*amountCells_[r], *amounts[r]);
    // The bar is built only after data arrive, so it never shows over an empty screen.
    setupBottomCell();
    tableView_->reloadData();
}

// --- table ------------------------------------------------------------------------------

int MVAddBailController::stockCount() const { return static_cast<int>(safeMoneySupplementAssetArray_.size()); }

// Stock rows are the first stockCount rows of section 1; the row at index stockCount is the
// margin-owed cell. With two assets, rows 0 and 1 are stocks and row 2 is not.
bool MVAddBailController::isStockRow(kit::IndexPath indexPath) const {
    return indexPath.section == 1 && indexPath.row < stockCount();
}

int MVAddBailController::numberOfRowsInSection(kit::TableView&, int section) {
    switch (section) {
        case 0: return 2;
        case 1: return stockCount() + 1;
        default: return 1;
    }
}

std::shared_ptr<kit::TableViewCell> MVAddBailController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                               kit::IndexPath indexPath) {
    // Stock cells are dequeued and filled from the stored JSON at that row index, which isStockRow
    // has already checked is in range.
    if (isStockRow(indexPath)) {
        auto cell = MVStockStatusCell::cellWithTableView(tableView);
        cell->setBackgroundColor(Palette::inputRow());
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->setSafeMoneySupplementAssetModel(MVSafeMoneySupplementAssetModel::fromDict(
            safeMoneySupplementAssetArray_[static_cast<std::size_t>(indexPath.row)]));
        cell->setShowCompleteLine(indexPath.row == stockCount() - 1);
        return cell;
    }
    // Section 0 indexes the amount cells by row directly, so its row count of 2 keeps it on the
    // first two cells.
    switch (indexPath.section) {
        case 0: return amountCells_[indexPath.row];
        case 1: return amountCells_[2];
        default: return amountCells_[3];
    }
}

double MVAddBailController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) {
    // Stock rows are 130 design units tall, amount rows 100.
    return scaleHeight6(isStockRow(indexPath) ? 130 : 100);
}

double MVAddBailController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(74); }

double MVAddBailController::heightForFooterInSection(kit::TableView&, int section) {
    // Only sections 0 and 1 have footer views; the last section gets a near-zero height, so it
    // shows no gap.
    return section < 2 ? scaleHeight6(42) : 0.1;
}

std::shared_ptr<kit::View> MVAddBailController::viewForHeaderInSection(kit::TableView&, int section) {
    // Relies on section lying in 0 to 2, the range that numberOfSections gives.
    return headers_[section];
}

std::shared_ptr<kit::View> MVAddBailController::viewForFooterInSection(kit::TableView&, int section) {
    return section < 2 ? footers_[section] : nullptr;
}

void MVAddBailController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    // Rows only show data, so any selection is cleared at once without animation.
    tableView.deselectRowAtIndexPath(indexPath, false);
}
