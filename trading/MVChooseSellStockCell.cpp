/*
 * Builds and fills one row of the holdings list. The constructor creates eight labels in two rows,
 * plus a divider. setHoldingModel writes one holding's figures into the labels and colours the
 * profit pair by its sign. layoutSubviews places the labels in four scaled columns, and
 * highlighting swaps the content background to the cell's own background colour.
 */
#include "trading/MVChooseSellStockCell.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "trading/ProfitText.h"

namespace {

// Creates a label with the given font and colour and adds it to parent; the caller keeps the
// returned pointer as well.
std::shared_ptr<kit::Label> label(kit::View& parent, kit::Font font, kit::Color color) {
    auto l = std::make_shared<kit::Label>();
    l->setFont(font);
    l->setTextColor(color);
    parent.addSubview(l);
    return l;
}

}  // namespace

MVChooseSellStockCell::MVChooseSellStockCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(Palette::tradeGround());
    contentView()->setBackgroundColor(Palette::tradeBlack());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& c = *contentView();
    // Every figure label shares this font; only the name label uses the grid font.
    const kit::Font figures = kit::Font::named("Helvetica", scaleWidth6(28));
    nameLabel_ = label(c, Fonts::grid(36), Palette::even());
    codeLabel_ = label(c, figures, Palette::hint());
    basePriceLabel_ = label(c, figures, Palette::even());
    nowProceLabel_ = label(c, figures, Palette::hint());
    holdingLabel_ = label(c, figures, Palette::even());
    useLabel_ = label(c, figures, Palette::hint());
    changeLabel_ = label(c, figures, Palette::even());
    changePercentLabel_ = label(c, figures, Palette::even());
    // The middle two columns are centred and the profit pair is right-aligned, while name and code
    // keep the default alignment.
    for (const auto& l : {basePriceLabel_, nowProceLabel_, holdingLabel_, useLabel_})
        l->setTextAlignment(kit::TextAlignment::Center);
    for (const auto& l : {changeLabel_, changePercentLabel_}) l->setTextAlignment(kit::TextAlignment::Right);
    // The divider is added to the cell itself rather than to the content view, whose colour
    // changes on highlight.
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::headerLine());
    addSubview(deviderLine_);
}

std::shared_ptr<MVChooseSellStockCell> MVChooseSellStockCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVChooseSellStockCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVChooseSellStockCell>();
}

void MVChooseSellStockCell::setHoldingModel(const MVFryPageStocksModel& model) {
    holdingModel_ = model;
    // A reused row shows nothing of the holding it showed before.
    nameLabel_->setText(model.stockName);
    codeLabel_->setText(model.stockCode);
    basePriceLabel_->setText(labelAmountText(model.costPerShare));
    nowProceLabel_->setText(labelAmountText(model.currentPrice));
    holdingLabel_->setText(model.shares);
    useLabel_->setText(model.availableShares);
    const ProfitText profit = ProfitText::of(model.profitMoney, model.profitRate);
    changeLabel_->setText(profit.amount);
    changePercentLabel_->setText(profit.percent);
    // The sign picks the colour: above zero is gain, below zero is loss and zero is even, and both
    // profit labels take it.
    const kit::Color color = profit.sign > 0 ? Palette::gain() : profit.sign < 0 ? Palette::loss() : Palette::even();
    changeLabel_->setTextColor(color);
    changePercentLabel_->setTextColor(color);
}

void MVChooseSellStockCell::setHighlighted(bool highlighted, bool animated) {
    kit::TableViewCell::setHighlighted(highlighted, animated);
    // When highlighted, the content view takes the cell background colour set in the constructor;
    // when unhighlighted, it returns to the black it started with.
    contentView()->setBackgroundColor(highlighted ? Palette::tradeGround() : Palette::tradeBlack());
}

void MVChooseSellStockCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(nameLabel_, {30, 19, 170, 44});
    setScaleFrame6(codeLabel_, {30, 86, 170, 44});
    setScaleFrame6(basePriceLabel_, {170, 23, 210, 36});
    setScaleFrame6(nowProceLabel_, {170, 86, 210, 36});
    setScaleFrame6(holdingLabel_, {380, 23, 145, 36});
    setScaleFrame6(useLabel_, {380, 86, 145, 36});
    setScaleFrame6(changeLabel_, {525, 23, 195, 36});
    setScaleFrame6(changePercentLabel_, {525, 86, 195, 36});
    // A half-point line along the bottom edge, as wide as the scaled screen, placed from the row's
    // current height.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
