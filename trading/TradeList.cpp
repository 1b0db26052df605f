/*
 * Builds the plain table the trading lists sit in and shows or hides their empty-list placeholder.
 */
#include "trading/TradeList.h"

#include "app/Palette.h"
#include "kit/ui/Screen.h"

namespace TradeList {

namespace {
constexpr double kNavigationBarHeight = 64;
}  // namespace

std::shared_ptr<kit::TableView> plainTable(kit::View& parent) {
    auto t = std::make_shared<kit::TableView>(parent.bounds(), kit::TableViewStyle::Plain);
    // Only the bottom is inset, by 64 points, so the last rows can scroll clear of the bar.
    t->setContentInset({0, 0, kNavigationBarHeight, 0});
    t->setBackgroundColor(Palette::tradeGround());
    t->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    parent.addSubview(t);
    return t;
}

void showEmpty(kit::TableView& table, const std::shared_ptr<KDNoDataView>& placeholder, bool empty) {
    if (!empty) {
        placeholder->removeFromSuperview();
        return;
    }
    const kit::Size screen = kit::Screen::size();
    // The placeholder is sized to the whole screen, not to the table.
    placeholder->setFrame({0, 0, screen.width, screen.height});
    // It is added only once; a repeated empty call just resizes it.
    if (!placeholder->superview()) table.addSubview(placeholder);
}

}  // namespace TradeList
