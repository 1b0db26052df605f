#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/KDNoDataView.h"
#include "app/MVTitleView.h"
#include "app/MVTitleViewDelegate.h"
#include "kit/ui/Color.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

// The parts of a screen that shows two lists side by side in a paging
// container under the bar's two-button title switch.
namespace TwoPageLists {

// The title switch with its two titles; the left button starts selected.
std::shared_ptr<MVTitleView> titleView(const std::string& left, const std::string& right,
                                       std::weak_ptr<MVTitleViewDelegate> delegate);
// The paging container over the view: two screen widths wide, the screen
// height less the bar high.
std::shared_ptr<kit::ScrollView> pager(kit::View& view, std::weak_ptr<kit::ScrollViewDelegate> delegate,
                                       const std::string& identifier);
// A plain list without separators filling one page of the pager, at x.
std::shared_ptr<kit::TableView> list(kit::ScrollView& pager, double x, kit::Color background,
                                     std::weak_ptr<kit::TableViewDataSource> dataSource,
                                     std::weak_ptr<kit::TableViewDelegate> delegate, const std::string& identifier);
// Moves to the page, animated, unless the pager is there already (a swipe
// that brought it there).
void moveTo(kit::ScrollView& pager, bool right);
// The page the pager rests on exactly, with the title's selection moved to
// it; none while it is between the two.
std::optional<bool> restingPage(const kit::ScrollView& pager, MVTitleView& title);
// Lays a list's placeholder over it, making a new one when the list let go
// of the last.
void showNoData(std::weak_ptr<KDNoDataView>& held, kit::TableView& list);

}  // namespace TwoPageLists
