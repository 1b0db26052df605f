/*
 * Builds a screen-sized table in the constructor's style on load and makes the controller its data
 * source and delegate. The table is found by casting the view, so a non-table view gives null.
 * Each appearance can clear the selection.
 */
#include "kit/ui/TableViewController.h"

#include "kit/ui/Screen.h"

namespace kit {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

TableViewController::~TableViewController() = default;

void TableViewController::loadView() {
    auto table = View::make<TableView>(Rect(Point{}, Screen::size()), style_);
    // shared_from_this needs the controller to be owned by a shared_ptr before loadView runs.
    auto self = std::static_pointer_cast<TableViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    setView(table);
}

std::shared_ptr<TableView> TableViewController::tableView() {
    return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::setTableView(std::shared_ptr<TableView> table) { setView(std::move(table)); }

void TableViewController::willBeginAppearance(bool appearing) {
    ViewController::willBeginAppearance(appearing);
    if (!appearing) return;
    // Only an already loaded table view is deselected.
    auto table = std::dynamic_pointer_cast<TableView>(viewIfLoaded());
    if (!table) return;
    // Each row is deselected with the animation flag false.
    if (clearsSelection_)
        for (auto& ip : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(ip, false);
}

}  // namespace kit
