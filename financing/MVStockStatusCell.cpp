/*
 * Fills and lays out one row for a stock whose value must be covered: a name over a code, two
 * value columns over fixed captions, and a bordered badge. setSafeMoneySupplementAssetModel stores
 * the model and writes each field through showField. setShowCompleteLine only marks the layout
 * dirty, and layoutSubviews reads the flag to choose where the hairline starts.
 */
#include "financing/MVStockStatusCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "financing/MarginSections.h"

namespace {

// Clears first and writes only a non-empty value, so a missing field shows blank.
void showField(kit::Label& label, const std::string& value) {
    label.setText("");
    if (!Service::whetherAnEmptyString(value)) label.setText(value);
}

}  // namespace

MVStockStatusCell::MVStockStatusCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(kit::Color::white());
    stockNameLabel_ = MarginSections::rowLabel("", Palette::text(), 30);
    // The caption under the name starts empty; the model's code fills it.
    stockNameTitle_ = MarginSections::rowLabel("", Palette::hint(), 26);
    priceLabel_ = MarginSections::rowLabel("", Palette::text(), 30);
    priceTitle_ = MarginSections::rowLabel("持有股数", Palette::hint(), 26);
    countLabel_ = MarginSections::rowLabel("", Palette::text(), 30);
    countTitle_ = MarginSections::rowLabel("停牌价格", Palette::hint(), 26);
    withdrawalsBtn_ = std::make_shared<kit::Button>();
    withdrawalsBtn_->setTitle(std::string("停牌"), kit::ControlStateNormal);
    withdrawalsBtn_->setTitleColor(Palette::riskReason(), kit::ControlStateNormal);
    withdrawalsBtn_->setTitleFont(Fonts::grid(24));
    withdrawalsBtn_->setBorderWidth(0.5);
    withdrawalsBtn_->setBorderColor(Palette::riskReason());
    // Taps pass through: the button serves only as a bordered 停牌 badge.
    withdrawalsBtn_->setUserInteractionEnabled(false);
    bottomLine_ = std::make_shared<kit::View>();
    bottomLine_->setBackgroundColor(Palette::cellHairline());
    for (const auto& label : {stockNameLabel_, stockNameTitle_, priceLabel_, priceTitle_, countLabel_, countTitle_})
        contentView()->addSubview(label);
    contentView()->addSubview(withdrawalsBtn_);
    contentView()->addSubview(bottomLine_);
}

std::shared_ptr<MVStockStatusCell> MVStockStatusCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVStockStatusCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVStockStatusCell>();
}

void MVStockStatusCell::setShowCompleteLine(bool show) {
    showCompleteLine_ = show;
    // The flag is read in layoutSubviews, so the line moves on the next layout pass.
    setNeedsLayout();
}

void MVStockStatusCell::setSafeMoneySupplementAssetModel(const MVSafeMoneySupplementAssetModel& model) {
    model_ = model;
    showField(*stockNameLabel_, model.stockName);
    showField(*stockNameTitle_, model.stockCode);
    showField(*priceLabel_, model.shares);
    showField(*countLabel_, model.price);
}

void MVStockStatusCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(stockNameLabel_, {30, 26, 180, 32});
    setScaleFrame6(stockNameTitle_, {30, 86, 180, 32});
    setScaleFrame6(priceLabel_, {210, 26, 188, 32});
    setScaleFrame6(priceTitle_, {210, 86, 188, 32});
    setScaleFrame6(countLabel_, {398, 26, 194, 32});
    setScaleFrame6(countTitle_, {398, 86, 194, 32});
    setScaleFrame6(withdrawalsBtn_, {592, 52, 100, 36});
    const double W = scaleScreenWidth();
    // Unless the full line is asked for, the hairline starts 40/320 of the width in: on a 375-wide
    // screen it starts at 46.875 and runs 328.125.
    const double left = showCompleteLine_ ? 0 : W * 40 / 320;
    bottomLine_->setFrame({left, bounds().height() - 0.5, W - left, 0.5});
}
