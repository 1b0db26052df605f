/*
 * Builds and drives a screen with two pages: titleView makes the switch, pager the horizontally
 * paging container, and list places one table on each page at a given x. moveTo and restingPage
 * keep the pager and the title's selection in step. Both pages are taken to sit at offsets 0 and
 * the screen width, read from kit::Screen at each call, so lists placed at those x values line up
 * with what moveTo sets and restingPage tests.
 */
#include "app/TwoPageLists.h"

#include "kit/ui/Screen.h"

namespace TwoPageLists {
namespace {
constexpr double kNavigationBarHeight = 64;
}

std::shared_ptr<MVTitleView> titleView(const std::string& left, const std::string& right,
                                       std::weak_ptr<MVTitleViewDelegate> delegate) {
    const double W = kit::Screen::size().width;
    auto title = MVTitleView::titleView();
    // Sized in proportion to a 320-point-wide grid: on a 375-point screen the title starts at x =
    // 84.375 and is 206.25 wide.
    title->setFrame({W * 72 / 320, 10, W * 176 / 320, 25});
    title->setLeftTitle(left);
    title->setRightTitle(right);
    title->setDelegate(std::move(delegate));
    return title;
}

std::shared_ptr<kit::ScrollView> pager(kit::View& view, std::weak_ptr<kit::ScrollViewDelegate> delegate,
                                       const std::string& identifier) {
    const kit::Size screen = kit::Screen::size();
    auto scrollView = std::make_shared<kit::ScrollView>(view.bounds());
    scrollView->setDelegate(std::move(delegate));
    scrollView->setPagingEnabled(true);
    scrollView->setContentSize({2 * screen.width, screen.height - kNavigationBarHeight});
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setAccessibilityIdentifier(identifier);
    view.addSubview(scrollView);
    return scrollView;
}

std::shared_ptr<kit::TableView> list(kit::ScrollView& pager, double x, kit::Color background,
                                     std::weak_ptr<kit::TableViewDataSource> dataSource,
                                     std::weak_ptr<kit::TableViewDelegate> delegate, const std::string& identifier) {
    kit::Rect frame = pager.bounds();
    frame.origin.x = x;
    auto table = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    table->setContentInset({0, 0, kNavigationBarHeight, 0});
    table->setBackgroundColor(background);
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    table->setDataSource(std::move(dataSource));
    table->setDelegate(std::move(delegate));
    table->setAccessibilityIdentifier(identifier);
    pager.addSubview(table);
    return table;
}

void moveTo(kit::ScrollView& pager, bool right) {
    const double x = right ? kit::Screen::size().width : 0;
    // The comparison is exact, so a pager caught partway through a swipe is animated the rest of
    // the way to the page.
    if (pager.contentOffset().x != x) pager.setContentOffset({x, 0}, true);
}

std::optional<bool> restingPage(const kit::ScrollView& pager, MVTitleView& title) {
    const double x = pager.contentOffset().x;
    // Floating-point equality is exact, so an offset such as 187.5 on a 375-point screen returns
    // nullopt and leaves both buttons untouched.
    const bool right = x == kit::Screen::size().width;
    if (!right && x != 0) return std::nullopt;
    if (auto b = title.leftBtn()) b->setSelected(!right);
    if (auto b = title.rightBtn()) b->setSelected(right);
    return right;
}

void showNoData(std::weak_ptr<KDNoDataView>& held, kit::TableView& list) {
    auto noData = held.lock();
    // held is only a weak reference, so the placeholder lives only while something else, such as
    // the list it was added to, keeps it. Once it is gone, a new one is made and held is pointed
    // at it.
    if (!noData) {
        noData = std::make_shared<KDNoDataView>();
        held = noData;
    }
    const kit::Size screen = kit::Screen::size();
    // Sized to the whole screen, not to the list's bounds.
    noData->setFrame({0, 0, screen.width, screen.height});
    list.addSubview(noData);
}

}  // namespace TwoPageLists
