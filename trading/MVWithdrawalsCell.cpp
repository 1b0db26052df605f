/*
 * One cancel-list row: the constructor builds its labels, button and divider once, and
 * setCallBackPageModel refills them for each order the table puts in the row. layoutSubviews
 * places them by fixed frames through setScaleFrame. A tap on the button reports the stored order
 * to the weakly held delegate.
 */
#include "trading/MVWithdrawalsCell.h"

#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"

namespace {

// Creates a label with the scaled font, colour and text and adds it to parent; the caller keeps
// the returned pointer so the row can refill the text later.
std::shared_ptr<kit::Label> label(kit::View& parent, double size, kit::Color color, const char* text = "") {
    auto l = std::make_shared<kit::Label>();
    l->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth(size)));
    l->setTextColor(color);
    l->setText(text);
    parent.addSubview(l);
    return l;
}

}  // namespace

MVWithdrawalsCell::MVWithdrawalsCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(Palette::tradeGround());
    contentView()->setBackgroundColor(Palette::tradeGround());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // All texts and the button go into the content view; only the divider is added to the cell
    // itself.
    auto& c = *contentView();
    stockNameLabel_ = label(c, 14, Palette::even());
    stockNameTitle_ = label(c, 11, Palette::hint());
    priceLabel_ = label(c, 14, Palette::even());
    priceTitle_ = label(c, 11, Palette::hint(), kPriceTitle);
    countLabel_ = label(c, 14, Palette::even());
    countTitle_ = label(c, 11, Palette::hint(), kCountTitle);
    // Two lines for the "\n" in kCannotText; hidden until an order turns out forced.
    cannotLabel_ = label(c, 11, Palette::hint(), kCannotText);
    cannotLabel_->setNumberOfLines(2);
    cannotLabel_->setTextAlignment(kit::TextAlignment::Center);
    cannotLabel_->setHidden(true);

    withdrawalsBtn_ = std::make_shared<kit::Button>();
    withdrawalsBtn_->setTitle(std::string(kCancelTitle));
    withdrawalsBtn_->setTitleColor(Palette::onGold());
    withdrawalsBtn_->setTitleFont(kit::Font::named("HiraKakuProN-W3", scaleWidth(12)));
    withdrawalsBtn_->setBackgroundImage(initWithColor(Palette::gold()));
    withdrawalsBtn_->setBackgroundImage(initWithColor(Palette::goldHighlighted()), kit::ControlStateHighlighted);
    // Radius 3 scaled by the screen width over 320: on a 375-wide screen, 3 × 375 / 320 ≈ 3.5.
    withdrawalsBtn_->setCornerRadius(3 * scaleScreenWidth() / 320);
    withdrawalsBtn_->setClipsToBounds(true);
    // The row's own button.
    withdrawalsBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { withdrawalsBtnClick(); });
    c.addSubview(withdrawalsBtn_);

    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::headerLine());
    // Spans the cell's own bounds, not the content view's.
    addSubview(deviderLine_);
}

std::shared_ptr<MVWithdrawalsCell> MVWithdrawalsCell::cellWithTableView(kit::TableView& tableView) {
    // A reused cell keeps its old order and delegate until the caller sets both again.
    if (auto cell = tableView.dequeueReusableCell<MVWithdrawalsCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVWithdrawalsCell>();
}

void MVWithdrawalsCell::setCallBackPageModel(const MVCallBackPageModel& model) {
    // Kept so a later tap reports this row's order, not the one the reused cell showed before.
    callBackPageModel_ = model;
    // A reused row shows nothing of the order it showed before.
    stockNameLabel_->setText(model.stockName);
    priceLabel_->setText(labelAmountText(model.entrustPrice));
    countLabel_->setText(model.entrustShares);
    // Type "1" is a buy, "2" a sell; any other type clears the title rather than keeping a reused
    // row's old one.
    stockNameTitle_->setText(model.type == "1" ? kBuyTitle : model.type == "2" ? kSellTitle : "");
    // Exactly one of the two is visible: a forced order shows the label, any other shows the
    // button.
    const bool forced = kit::boolValue(model.isForced);
    cannotLabel_->setHidden(!forced);
    withdrawalsBtn_->setHidden(forced);
    // One identifier per order, e.g. "withdrawals_123" for entrust number 123.
    withdrawalsBtn_->setAccessibilityIdentifier("withdrawals_" + model.entrustNo);
}

void MVWithdrawalsCell::withdrawalsBtnClick() {
    // Nothing happens when no delegate is set or it no longer exists.
    if (auto d = delegate()) d->withdrawalsBtnDidClick(callBackPageModel_);
}

void MVWithdrawalsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame(stockNameLabel_, {32, 9, 82, 16});
    setScaleFrame(stockNameTitle_, {32, 36, 82, 13});
    setScaleFrame(priceLabel_, {114, 9, 82, 16});
    setScaleFrame(priceTitle_, {114, 36, 82, 16});
    setScaleFrame(countLabel_, {196, 9, 82, 16});
    setScaleFrame(countTitle_, {196, 36, 82, 13});
    setScaleFrame(withdrawalsBtn_, {254, 14, 39, 26});
    setScaleFrame(cannotLabel_, {249, 15, 46, 32});
    const double left = scaleWidth(40);
    // A 0.5-point line along the bottom edge, from scaleWidth(40) to the right edge, placed again
    // whenever the bounds change.
    deviderLine_->setFrame({left, bounds().height() - 0.5, bounds().width() - left, 0.5});
}
