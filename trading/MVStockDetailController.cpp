/*
 * Builds the screen for one financed holding. A grouped table shows seven rows filled from
 * fryPageStocksModel_, under a single reused header label. A bottom bar holds two half-width
 * buttons. The detail request runs on every viewWillAppear and on each pull. Its reply replaces
 * the model only when it names a stock, and the table reloads either way. Either button pushes
 * MVBuyAndSellController with the current model, buying or selling.
 */
#include "trading/MVStockDetailController.h"

#include "app/MVIconCell.h"
#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "trading/MVBuyAndSellController.h"
#include "trading/MVTradeTool.h"
#include "trading/ProfitText.h"

namespace {

// The table height and the buttons' top are both reduced by this and the bar height, so the table
// ends where the buttons begin.
constexpr double kNavigationBarHeight = 64;

struct Row {
    const char* title;
    const char* icon;
};
// Entries are indexed by indexPath.row, and their order must match the switch in
// cellForRowAtIndexPath. Sizing the array by kRowCount makes an extra entry a compile error.
constexpr Row kRows[MVStockDetailController::kRowCount] = {
    {"持仓数量", "stock_count"},  {"可用数量", "stock_info_count"}, {"盈亏成本", "stock_costs"},
    {"当前市价", "bail_treasury"}, {"盈亏金额", "bail_rmb"},         {"盈亏比例", "stock_rate"},
    {"当前市值", "stock_price"},
};

}  // namespace

MVStockDetailController::MVStockDetailController() = default;

void MVStockDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle(fryPageStocksModel_.stockName + " " + fryPageStocksModel_.stockCode);
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::nullopt, std::nullopt);
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");

    const double W = scaleScreenWidth();
    const double barHeight = scaleHeight(51.5);
    kit::Rect frame = view()->bounds();
    // Example: with bounds height H, the table ends at H minus the bar height minus 64.
    frame.size.height -= barHeight + kNavigationBarHeight;
    tableView_ = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(Palette::tradeGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);

    // This one label is returned for every header request, and its height equals
    // heightForHeaderInSection.
    sectionHeader_ = std::make_shared<kit::Label>(kit::Rect(0, 0, W, scaleHeight6(100)));
    sectionHeader_->setBackgroundColor(Palette::tradeBlack());
    sectionHeader_->setText(kHeaderText);
    sectionHeader_->setTextColor(Palette::even());
    sectionHeader_->setFont(Fonts::grid(32));

    setupBottomBar();
    // A pull re-runs the same request that viewWillAppear runs.
    pull_.attach(tableView_, [this] { getStockDetailWithRequest(); });
}

void MVStockDetailController::setupBottomBar() {
    const kit::Size screen = kit::Screen::size();
    const double height = scaleHeight(51.5);
    const double top = screen.height - height - kNavigationBarHeight;
    // Each button takes half the screen width, and x picks the left or right half.
    auto button = [&](double x, const char* image, const char* title) {
        auto b = std::make_shared<kit::Button>(kit::Rect(x, top, screen.width / 2, height));
        b->setBackgroundImage(initWithColor(Palette::accent()));
        b->setBackgroundImage(initWithColor(Palette::accentHighlighted()), kit::ControlStateHighlighted);
        b->setTitleColor(kit::Color::white());
        b->setTitleFont(Fonts::grid(36));
        b->setImage(kit::Image::named(image));
        b->setTitle(std::string(title));
        // The image name doubles as the accessibility identifier.
        b->setAccessibilityIdentifier(image);
        view()->addSubview(b);
        return b;
    };
    addBtn_ = button(0, "stock_add", " 加仓");
    minusBtn_ = button(screen.width / 2, "stock_decrease", " 减仓");
    // The screen's own buttons.
    addBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { addBtnClick(); });
    minusBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { minusBtnClick(); });
    // Draws a half-point divider on the midline between the two buttons.
    auto line = std::make_shared<kit::View>(kit::Rect(screen.width / 2, top, 0.5, height));
    line->setBackgroundColor(Palette::screenBlue());
    view()->addSubview(line);
}

void MVStockDetailController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    changeBlueBgColor();
    // Asking on every appearance refreshes the rows after returning from order entry.
    getStockDetailWithRequest();
}

void MVStockDetailController::getStockDetailWithRequest() {
    MVTradeTool::getStockDetailWithRequestWithParam(
        {{"stockCode", fryPageStocksModel_.stockCode}},
        kit::weakBind(this, [](MVStockDetailController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.detailLoaded(reply); }),
        kit::weakBind(this, [](MVStockDetailController& s) { s.pull_.end(); }));
    pull_.requestSent();
}

void MVStockDetailController::detailLoaded(const kit::Json& reply) {
    // A reply without a holding keeps the one shown, so the next refresh
    // still names the stock.
    const kit::Json data = kit::valueForKey(reply, "data");
    // fromDict runs twice here: once to test that the reply's stockCode is non-empty, then again
    // to store the result.
    if (data.is_object() && !MVFryPageStocksModel::fromDict(data).stockCode.empty())
        fryPageStocksModel_ = MVFryPageStocksModel::fromDict(data);
    // Reloads even when the model is kept, and ends the pull as the failure path does.
    tableView_->reloadData();
    pull_.end();
}

void MVStockDetailController::addBtnClick() { openEntry(true); }
void MVStockDetailController::minusBtnClick() { openEntry(false); }

void MVStockDetailController::openEntry(bool buying) {
    auto entry = std::make_shared<MVBuyAndSellController>();
    entry->setIsBuyType(buying);
    entry->setFryPageStocksModel(fryPageStocksModel_);
    // Nothing is pushed when the screen has no navigation controller.
    if (auto nav = navigationController()) nav->pushViewController(entry, true);
}

// --- rows -------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> MVStockDetailController::cellForRowAtIndexPath(kit::TableView&,
                                                                                   kit::IndexPath indexPath) {
    const auto& m = fryPageStocksModel_;
    const int row = indexPath.row;
    // A fresh cell is built for every row request, and the reuse identifier is only passed along.
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, kReuseIdentifier);
    cell->setDeviderLineColor(Palette::darkRowDivider());
    cell->setBackgroundColor(Palette::tradeBlack());
    // Cell type 1 marks the last row, row 6; every other row gets type 0.
    cell->setCellType(row == kRowCount - 1 ? 1 : 0);
    cell->imageView()->setImage(kit::Image::named(kRows[row].icon));
    cell->textLabel()->setText(kRows[row].title);
    cell->textLabel()->setTextColor(Palette::even());
    // Amount and percent text and their sign come from accumulatedProfitMoney and profitRatio
    // together.
    const ProfitText profit = ProfitText::of(m.accumulatedProfitMoney, m.profitRatio);
    std::string value;
    kit::Color color = Palette::even();
    switch (row) {
        case 0: value = m.shares; break;
        case 1: value = m.availableShares; break;
        // The cost is parsed as a decimal and shown with two decimal places.
        case 2: value = kit::Decimal::parse(m.profitCostPerShare).toString(2); break;
        case 3: value = labelAmountText(m.currentPrice); break;
        case 4: value = profit.amount; break;
        case 5: value = profit.percent; break;
        // The default case covers the last row, current market value.
        default: value = labelAmountText(m.totalValue); break;
    }
    if (row == 4 || row == 5)
        color = profit.sign > 0 ? Palette::gain() : profit.sign < 0 ? Palette::detailLoss() : Palette::even();
    cell->detailTextLabel()->setText(value);
    cell->detailTextLabel()->setTextColor(color);
    cell->setAccessibilityIdentifier(std::string("detail_") + kRows[row].icon);
    return cell;
}

double MVStockDetailController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    // Every row has the same height.
    return scaleHeight6(131);
}

double MVStockDetailController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(100); }
