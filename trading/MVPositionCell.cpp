/*
 * Fills one holding row. The constructor creates the labels once, and setFryPageStocksModel clears
 * and refills them from a position. It sizes the fonts by the magnitude of profit and ratio and
 * colours them by the sign of the accumulated profit. layoutSubviews places everything in
 * six-scale units, and highlighting swaps the content view's ground.
 */
#include "trading/MVPositionCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "trading/TradeRows.h"

namespace {

using TradeRows::addLabel;
kit::Font helvetica(double units) { return TradeRows::figures(units); }

// Absolute value, so font sizes follow size, not sign.
kit::Decimal magnitude(const kit::Decimal& d) { return d.isNegative() ? -d : d; }

}  // namespace

MVPositionCell::MVPositionCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(Palette::tradeBlack());
    contentView()->setBackgroundColor(Palette::tradeBlack());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& c = *contentView();
    stockNameLabel_ = addLabel(c, Fonts::grid(32), Palette::even());
    stockCodeLabel_ = addLabel(c, helvetica(30), Palette::hint());
    holdLabel_ = addLabel(c, helvetica(32), Palette::even());
    holdTitle_ = addLabel(c, Fonts::grid(30), Palette::hint(), kHoldTitle);
    profitLabel_ = addLabel(c, helvetica(32), Palette::even());
    profitTitle_ = addLabel(c, Fonts::grid(30), Palette::hint(), kProfitTitle);
    earningsLabel_ = addLabel(c, helvetica(32), Palette::even());
    earningsTitle_ = addLabel(c, Fonts::grid(30), Palette::hint(), kEarningsTitle);
    stopLabel_ = addLabel(c, Fonts::grid(32), Palette::even(), kStopText);
    // Hidden until a position with closeTrading set arrives.
    stopLabel_->setHidden(true);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    // The divider is added to the cell itself, not to the content view.
    addSubview(deviderLine_);
}

std::shared_ptr<MVPositionCell> MVPositionCell::cellWithTableView(kit::TableView& tableView) {
    // Reuses a queued cell when the table has one, otherwise makes a new one.
    if (auto cell = tableView.dequeueReusableCell<MVPositionCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVPositionCell>();
}

void MVPositionCell::setFryPageStocksModel(const MVFryPageStocksModel& model) {
    fryPageStocksModel_ = model;
    // A reused row shows nothing of the position it showed before.
    for (const auto& l : {stockNameLabel_, stockCodeLabel_, holdLabel_, profitLabel_, earningsLabel_}) l->setText("");

    const kit::Decimal money = kit::Decimal::parse(model.accumulatedProfitMoney);
    const kit::Decimal ratio = kit::Decimal::parse(model.profitRatio);
    const kit::Decimal m = magnitude(money);
    // Larger sums get smaller type: above 99,999,999 size 26, above 9,999,999 size 28, above
    // 99,999 size 30, else 32; −12,345,678 has magnitude 12,345,678 and gets 28.
    earningsLabel_->setFont(helvetica(m > kit::Decimal(99999999) ? 26 : m > kit::Decimal(9999999) ? 28
                                                                : m > kit::Decimal(99999)      ? 30
                                                                                                : 32));
    const kit::Decimal r = magnitude(ratio);
    // The ratio is a fraction: above 99 (9,900%) it gets size 28, above 9 size 30, else 32.
    profitLabel_->setFont(helvetica(r > kit::Decimal(99) ? 28 : r > kit::Decimal(9) ? 30 : 32));

    stockNameLabel_->setText(model.stockName);
    stockCodeLabel_->setText(model.stockCode);
    holdLabel_->setText(model.shares);

    // A position with closeTrading set shows the stop text in place of the percentage and its
    // title; the earnings stay.
    const bool stopped = kit::boolValue(model.closeTrading);
    stopLabel_->setHidden(!stopped);
    profitLabel_->setHidden(stopped);
    profitTitle_->setHidden(stopped);

    // Two decimals of ratio × 100: 0.0534 becomes "5.34%", and a negative ratio keeps its own
    // minus.
    const std::string percent = (ratio * kit::Decimal(100)).toString(2) + "%";
    setAmount(*earningsLabel_, model.accumulatedProfitMoney);
    kit::Color color = Palette::even();
    if (money > kit::Decimal()) {
        color = Palette::gain();
        profitLabel_->setText("+" + percent);
        // setAmount may leave the label empty, and then no sign is added.
        if (!earningsLabel_->text().empty()) earningsLabel_->setText("+" + earningsLabel_->text());
    } else {
        // Zero profit stays in the even colour with no sign.
        if (money.isNegative()) color = Palette::loss();
        profitLabel_->setText(percent);
    }
    // The code label and the titles keep their hint colour.
    for (const auto& l : {stockNameLabel_, holdLabel_, stopLabel_, profitLabel_, earningsLabel_}) l->setTextColor(color);
}

void MVPositionCell::setHighlighted(bool highlighted, bool animated) {
    kit::TableViewCell::setHighlighted(highlighted, animated);
    contentView()->setBackgroundColor(TradeRows::contentGround(highlighted));
}

void MVPositionCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // A four-character name (128 units) keeps a gap before the share count.
    setScaleFrame6(stockNameLabel_, {30, 28, 140, 36});
    setScaleFrame6(stockCodeLabel_, {30, 84, 140, 36});
    setScaleFrame6(holdLabel_, {186, 28, 174, 36});
    setScaleFrame6(holdTitle_, {186, 84, 174, 36});
    setScaleFrame6(profitLabel_, {360, 28, 160, 36});
    setScaleFrame6(profitTitle_, {360, 84, 160, 36});
    // Sits between the value row at 28 and the title row at 84, as it stands in for both.
    setScaleFrame6(stopLabel_, {360, 57, 160, 36});
    setScaleFrame6(earningsLabel_, {520, 28, 200, 36});
    setScaleFrame6(earningsTitle_, {520, 84, 200, 36});
    // Spans the full screen width at the cell's bottom edge.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
