/*
 * The period picker. months_, a comma-separated list of month counts, becomes one row text per
 * part on load, and the table shows them with the row at selectPeriod_ marked. A tap records the
 * row, redraws the marks, passes the row's text and index to the delegate and pops back. months_
 * must be set before viewDidLoad, since the rows are built only there.
 */
#include "financing/MVUsePeriodController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "financing/MVUsePeriodCell.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {
// Taken off the table's height and added as a bottom inset.
constexpr double kBarsHeight = 64;
constexpr int kDaysInMonth = 30;

// Keeps empty parts: "3,,6" gives "3", "" and "6", and a trailing comma adds an empty last part.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    return parts;
}
}  // namespace

MVUsePeriodController::MVUsePeriodController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::headerGround()}) {}

std::string MVUsePeriodController::periodText(const std::string& monthCount) {
    // Days are months times kDaysInMonth: "12" gives 12*30=360, so "12个月(360天)".
    return monthCount + "个月(" + std::to_string(kit::integerValue(monthCount) * kDaysInMonth) + "天)";
}

void MVUsePeriodController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("资金使用期限");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupPeriodData();
    setupTableView();
}

void MVUsePeriodController::setupPeriodData() {
    periodArr_.clear();
    // Unset months leave the list empty, and the table then has no rows.
    if (!months_) return;
    // Each part as the service wrote it, a blank included.
    for (const auto& part : splitAtCommas(*months_)) periodArr_.push_back(periodText(part));
}

void MVUsePeriodController::setupTableView() {
    const kit::Size screen = kit::Screen::size();
    tableView_ = std::make_shared<kit::TableView>(kit::Rect{0, 0, screen.width, screen.height - kBarsHeight},
                                                  kit::TableViewStyle::Plain);
    tableView_->setContentInset({0, 0, kBarsHeight, 0});
    tableView_->setBackgroundColor(Palette::headerGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);
}

int MVUsePeriodController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(periodArr_.size());
}

std::shared_ptr<kit::TableViewCell> MVUsePeriodController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                  kit::IndexPath indexPath) {
    auto cell = MVUsePeriodCell::cellWithTableView(tableView);
    const int row = indexPath.row;
    cell->setPeriod(periodArr_[static_cast<std::size_t>(row)]);
    cell->setShowMark(row == selectPeriod_);
    // Every row but the last shows its divider.
    cell->setShowDeviderLine(row + 1 < static_cast<int>(periodArr_.size()));
    cell->setAccessibilityIdentifier("period" + std::to_string(row));
    return cell;
}

double MVUsePeriodController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(100); }

void MVUsePeriodController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    selectPeriod_ = indexPath.row;
    // Reloading moves the mark to the new row before the delegate is told.
    tableView.reloadData();
    if (auto delegate = delegate_.lock())
        delegate->choosePeriod(periodArr_[static_cast<std::size_t>(indexPath.row)], indexPath.row);
    // Goes back after the delegate has the choice.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
