/*
 * Builds and lays out the shared row of today's orders and deals. The constructor adds four value
 * labels, each with a title, plus a divider. Subclasses fill in the values after clearValues and
 * setTradeType, and layoutSubviews places everything on the 750-point grid. The price, count and
 * status titles come from the subclass; the name column's title holds the buy-or-sell mark.
 */
#include "trading/TodayRowCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "trading/TradeRows.h"

namespace {
using TradeRows::addLabel;
// All three figure columns share this face at 30 units.
kit::Font figures() { return TradeRows::figures(30); }
}  // namespace

// 151 units, scaled along the design grid's height.
double TodayRowCell::rowHeight() { return scaleHeight6(151); }

TodayRowCell::TodayRowCell(const char* reuseIdentifier, const char* priceTitle, const char* countTitle,
                           const char* statusTitle)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(Palette::tradeGround());
    // The cell itself shows tradeGround and its content shows black; setHighlighted swaps only the
    // content's colour.
    contentView()->setBackgroundColor(Palette::tradeBlack());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& c = *contentView();
    stockNameLabel_ = addLabel(c, Fonts::grid(32), Palette::lightText());
    stockNameTitle_ = addLabel(c, Fonts::grid(26), Palette::lightText());
    priceLabel_ = addLabel(c, figures(), Palette::lightText());
    // The price, count and status titles are set once here, and clearValues leaves them alone, so
    // they survive reuse.
    priceTitle_ = addLabel(c, Fonts::grid(26), Palette::hint(), priceTitle);
    countLabel_ = addLabel(c, figures(), Palette::lightText());
    countTitle_ = addLabel(c, Fonts::grid(26), Palette::hint(), countTitle);
    statusLabel_ = addLabel(c, figures(), Palette::lightText());
    statusTitle_ = addLabel(c, Fonts::grid(26), Palette::hint(), statusTitle);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::headerLine());
    addSubview(deviderLine_);
}

void TodayRowCell::clearValues() {
    // stockNameTitle_ is cleared along with the values because it carries the buy-or-sell mark,
    // not a fixed title.
    for (const auto& l : {stockNameLabel_, stockNameTitle_, priceLabel_, countLabel_, statusLabel_}) {
        l->setText("");
        l->setTextColor(Palette::lightText());
    }
}

void TodayRowCell::setTradeType(const std::string& type) {
    // Only exactly "1" is a buy; an empty or any other type shows as a sell.
    const bool buying = type == "1";
    stockNameTitle_->setText(buying ? "买入" : "卖出");
    stockNameTitle_->setTextColor(buying ? Palette::gain() : Palette::loss());
}

void TodayRowCell::setHighlighted(bool highlighted, bool animated) {
    kit::TableViewCell::setHighlighted(highlighted, animated);
    // Called on every touch change; contentGround gives tradeGround while touched and black
    // otherwise.
    contentView()->setBackgroundColor(TradeRows::contentGround(highlighted));
}

void TodayRowCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // In design units, the columns start at x 30, 205, 405 and 555; values sit at y 26 or 32, and
    // titles at y 95.
    setScaleFrame6(stockNameLabel_, {30, 26, 175, 44});
    setScaleFrame6(stockNameTitle_, {30, 95, 145, 34});
    setScaleFrame6(priceLabel_, {205, 32, 200, 34});
    setScaleFrame6(priceTitle_, {205, 95, 200, 34});
    setScaleFrame6(countLabel_, {405, 32, 150, 34});
    setScaleFrame6(countTitle_, {405, 95, 150, 34});
    setScaleFrame6(statusLabel_, {555, 32, 165, 34});
    setScaleFrame6(statusTitle_, {555, 95, 165, 34});
    // The divider starts at the name column's left edge and runs to the cell's right edge, half a
    // point tall along the bottom.
    const double left = scaleWidth6(30);
    deviderLine_->setFrame({left, bounds().height() - 0.5, bounds().width() - left, 0.5});
}
