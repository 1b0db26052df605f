#pragma once
#include <memory>

#include "app/KDNoDataView.h"
#include "kit/ui/TableView.h"

// What the plain trading lists (holdings to sell, orders to cancel) share.
namespace TradeList {

// Puts the placeholder over the whole table when the list is empty, takes it away otherwise.
void showEmpty(kit::TableView& table, const std::shared_ptr<KDNoDataView>& placeholder, bool empty);

// A plain dark table without separators over `parent`, inset at the bottom by
// the bar's height.
std::shared_ptr<kit::TableView> plainTable(kit::View& parent);

// The same with the screen as its data source and delegate.
template <class Screen>
std::shared_ptr<kit::TableView> table(kit::View& parent, const std::weak_ptr<Screen>& screen) {
    auto t = plainTable(parent);
    t->setDataSource(screen);
    t->setDelegate(screen);
    return t;
}

}  // namespace TradeList
