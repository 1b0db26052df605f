/*
 * Builds the menu's fixed three-row table and routes taps. setupTableView creates one cell per
 * kRows entry and attaches them as a static section whose rows call didSelectRow. didSelectRow
 * deselects the row, sends rows that need login to the login gate while nobody is signed in, and
 * otherwise resolves the screen with targetForRow and installs it with switchContent. The gate's
 * continuation repeats that resolution once sign-in succeeds.
 */
#include "app/MVLeftMenuController.h"

#include "app/MVLeftMenuCell.h"
#include "app/Palette.h"
#include "app/Routes.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"

namespace {

// The order here is the row index, and targetForRow's switch cases must follow the same order.
const MVLeftMenuController::Row kRows[MVLeftMenuController::kRowCount] = {
    {"首页", "Home", "left_home", false},
    {"我的账户", "Account", "left_myaccount", true},
    {"超级合伙人", "Partner", "super_partner", true},
};

}  // namespace

// index must lie in 0 to kRowCount - 1, because the array is read directly.
const MVLeftMenuController::Row& MVLeftMenuController::row(int index) { return kRows[index]; }

void MVLeftMenuController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setupTableView();
}

void MVLeftMenuController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    view()->setBackgroundColor(Palette::barTint());
}

void MVLeftMenuController::setupTableView() {
    auto table = std::make_shared<kit::TableView>();
    // The table sits at y 50 of the small grid, 250 wide and 300 high.
    setScaleFrame(table, {0, 50, 250, 300});
    table->setOpaque(false);
    table->setBackgroundColor(Palette::barTint());
    table->setBackgroundView(nullptr);
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->setBounces(false);
    view()->addSubview(table);
    tableView_ = table;

    kit::StaticTable::Section section;
    for (int r = 0; r < kRowCount; ++r) {
        auto cell = std::make_shared<MVLeftMenuCell>();
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->topLabel()->setText(kRows[r].top);
        cell->bottomLabel()->setText(kRows[r].bottom);
        cell->iconView()->setImage(kit::Image::named(kRows[r].icon));
        cell->topLabel()->setFont(Fonts::grid(30));
        cell->bottomLabel()->setFont(Fonts::grid(28));
        cell->setBackgroundColor(kit::Color::clear());
        // The rows belong to this screen's table.
        section.rows.push_back({.cell = cell, .height = scaleHeight6(192), .onSelect = [this, r] { didSelectRow(r); }});
    }
    // The returned StaticTable is kept in rows_, so the table's rows and their select actions stay
    // alive with this screen.
    rows_ = kit::StaticTable::attach(*table, {std::move(section)});
}

void MVLeftMenuController::didSelectRow(int r) {
    // Clears the selection, so the tapped row does not stay selected.
    if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
    if (r < 0 || r >= kRowCount) return;
    // Only rows flagged needsLogin check the session: Home (row 0) always switches directly.
    if (kRows[r].needsLogin && !Service::isLogin()) {
        presentLoginGate(r);
        return;
    }
    // A null target does nothing, and the menu stays open.
    if (auto target = targetForRow(r)) switchContent(std::move(target));
}

std::shared_ptr<kit::ViewController> MVLeftMenuController::targetForRow(int row) {
    switch (row) {
        case 0: return Routes::make(Routes::Screen::home);
        case 1: return Routes::make(Routes::Screen::myAccount);
        // The Partner row opens the commissions screen.
        case 2: return Routes::make(Routes::Screen::commissions);
        default: return nullptr;
    }
}

void MVLeftMenuController::switchContent(std::shared_ptr<kit::ViewController> target) {
    auto side = kit::SideMenuController::containing(*this);
    if (!side) return;
    // Each switch wraps the target in a new navigation stack, so the previous content's stack is
    // replaced.
    side->setContentViewController(std::make_shared<kit::NavigationController>(std::move(target)), true);
    side->hideMenuViewController(true);
}

// The gate in a stack of its own; its continuation, run only after a
// successful sign-in, opens the row's screen (or, while that screen is not
// built, only closes the menu). Leaving the gate leaves the menu as it was.
void MVLeftMenuController::presentLoginGate(int row) {
    Routes::presentLoginGate(*this, kit::weakBind(this, [row](MVLeftMenuController& menu) {
                                 // The target is resolved again when the continuation runs, not
                                 // captured at tap time.
                                 if (auto target = targetForRow(row)) {
                                     menu.switchContent(std::move(target));
                                 } else if (auto side = kit::SideMenuController::containing(menu)) {
                                     side->hideMenuViewController(true);
                                 }
                             }));
}
