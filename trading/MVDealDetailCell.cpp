/*
 * Lays out one card row. The constructor adds a hint-coloured title label, a right-aligned value
 * label and a thin line to the content view on a dark ground, and layoutSubviews recomputes their
 * frames from the cell's current height on each pass.
 */
#include "trading/MVDealDetailCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVDealDetailCell::MVDealDetailCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(Palette::tradeBlack());
    contentView()->setBackgroundColor(Palette::tradeBlack());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    leftLabel_ = std::make_shared<kit::Label>();
    leftLabel_->setFont(Fonts::grid(28));
    leftLabel_->setTextColor(Palette::hint());
    contentView()->addSubview(leftLabel_);
    rightLabel_ = std::make_shared<kit::Label>();
    rightLabel_->setFont(Fonts::grid(28));
    rightLabel_->setTextColor(Palette::lightText());
    rightLabel_->setTextAlignment(kit::TextAlignment::Right);
    contentView()->addSubview(rightLabel_);
    dashedLine_ = std::make_shared<kit::View>();
    dashedLine_->setBackgroundColor(Palette::darkRowDivider());
    contentView()->addSubview(dashedLine_);
}

void MVDealDetailCell::setIsHideDashedLine(bool hide) {
    // The flag and the line's hidden state always change together.
    isHideDashedLine_ = hide;
    dashedLine_->setHidden(hide);
}

void MVDealDetailCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double h = bounds().height();
    leftLabel_->setFrame({scaleWidth(14), 0, scaleWidth(110), h});
    rightLabel_->setFrame({scaleWidth(124), 0, scaleWidth(156), h});
    // At h − 0.5 the half-unit line stays inside the cell's bounds.
    dashedLine_->setFrame({scaleWidth(14), h - 0.5, scaleWidth(266), 0.5});
}
