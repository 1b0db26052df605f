#include "app/MVLeftMenuController.h"

#include "app/MVLeftMenuCell.h"
#include "app/Routes.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"

namespace {

kit::Color hex(const char* text) { return ZTColor_hexValue::colorWithHexString(text); }

const MVLeftMenuController::Row kRows[MVLeftMenuController::kRowCount] = {
    {"首页", "Home", "left_home", false},
    {"我的账户", "Account", "left_myaccount", true},
    {"超级合伙人", "Partner", "super_partner", true},
};

}  // namespace

const MVLeftMenuController::Row& MVLeftMenuController::row(int index) { return kRows[index]; }

void MVLeftMenuController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setupTableView();
}

void MVLeftMenuController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    view()->setBackgroundColor(hex("313030"));
}

void MVLeftMenuController::setupTableView() {
    auto table = std::make_shared<kit::TableView>();
    setScaleFrame(table, {0, 50, 250, 300});
    auto self = std::dynamic_pointer_cast<MVLeftMenuController>(shared_from_this());
    table->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    table->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    table->setOpaque(false);
    table->setBackgroundColor(hex("313030"));
    table->setBackgroundView(nullptr);
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->setBounces(false);
    view()->addSubview(table);
    tableView_ = table;
}

int MVLeftMenuController::numberOfRowsInSection(kit::TableView&, int) { return kRowCount; }

std::shared_ptr<kit::TableViewCell> MVLeftMenuController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                kit::IndexPath indexPath) {
    auto cell = MVLeftMenuCell::cellWithTableView(tableView);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    if (indexPath.row < 0 || indexPath.row >= kRowCount) return cell;
    const Row& r = kRows[indexPath.row];
    cell->topLabel()->setText(r.top);
    cell->bottomLabel()->setText(r.bottom);
    cell->iconView()->setImage(kit::Image::named(r.icon));
    cell->topLabel()->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(30)));
    cell->bottomLabel()->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(28)));
    cell->setBackgroundColor(kit::Color::clear());
    return cell;
}

double MVLeftMenuController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(192); }

void MVLeftMenuController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int r = indexPath.row;
    if (r < 0 || r >= kRowCount) return;
    if (kRows[r].needsLogin && !Service::isLogin()) {
        presentLoginGate(r);
        return;
    }
    if (auto target = targetForRow(r)) switchContent(std::move(target));
}

std::shared_ptr<kit::ViewController> MVLeftMenuController::targetForRow(int row) {
    switch (row) {
        case 0: return Routes::make(Routes::Screen::home);
        case 1: return Routes::make(Routes::Screen::myAccount);
        case 2: return Routes::make(Routes::Screen::commissions);
        default: return nullptr;
    }
}

void MVLeftMenuController::switchContent(std::shared_ptr<kit::ViewController> target) {
    auto side = kit::SideMenuController::containing(*this);
    if (!side) return;
    side->setContentViewController(std::make_shared<kit::NavigationController>(std::move(target)), true);
    side->hideMenuViewController(true);
}

// The gate in a stack of its own; its continuation, run only after a
// successful sign-in, opens the row's screen (or, while that screen is not
// built, only closes the menu). Leaving the gate leaves the menu as it was.
void MVLeftMenuController::presentLoginGate(int row) {
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    Routes::presentLoginGate(*this, [weak, row] {
        auto menu = std::static_pointer_cast<MVLeftMenuController>(weak.lock());
        if (!menu) return;
        if (auto target = targetForRow(row)) {
            menu->switchContent(std::move(target));
        } else if (auto side = kit::SideMenuController::containing(*menu)) {
            side->hideMenuViewController(true);
        }
    });
}
