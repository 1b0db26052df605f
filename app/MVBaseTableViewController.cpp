/*
 * Sets up the shared table screen in three steps: the constructor fixes what happens on leaving,
 * viewDidLoad applies the bar style, the blue background and the table's look and then turns on
 * the swipe gesture. setupTableView is virtual and runs after the background colour is set, so a
 * subclass can restyle the table without its changes being overwritten.
 */
#include "app/MVBaseTableViewController.h"

#include "app/Palette.h"
#include "app/Service.h"

MVBaseTableViewController::MVBaseTableViewController(kit::TableViewStyle style) : ScreenBase(style) {
    ScreenOptions options;
    options.indicatorOnLeave = ScreenOptions::Indicator::HideOnDidDisappear;
    options.endsEditingOnLeave = true;
    setScreenOptions(options);
}

// A table screen may go without ever disappearing (its stack is dropped).
MVBaseTableViewController::~MVBaseTableViewController() { Service::hideWaitingProgressView(); }

void MVBaseTableViewController::viewDidLoad() {
    kit::TableViewController::viewDidLoad();
    changeNavStyle();
    changeBlueBgColor();
    setupTableView();
    setIsNeedGesture(true);
}

void MVBaseTableViewController::setupTableView() {
    auto table = tableView();
    // Without a table there is nothing to style.
    if (!table) return;
    // Only the bottom gets the 64 points; top, left and right stay 0.
    table->setContentInset({0, 0, 64, 0});
    table->setBackgroundColor(Palette::tableGray());
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
}

void MVBaseTableViewController::changeGrayBgColor() { view()->setBackgroundColor(Palette::tableGray()); }
void MVBaseTableViewController::changeBlueBgColor() { view()->setBackgroundColor(Palette::screenBlue()); }
