/*
 * Builds a dark input row. The icon, text field and right label get their frames once, in the
 * constructor; only the bottom divider is placed again on each layout, pinned to the cell's
 * current height.
 */
#include "app/MVInputCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVInputCell::MVInputCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(kit::Color::black());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // One font for both the field and the label, sized 32 units of the large grid.
    kit::Font font = kit::Font::named("HiraKakuProN-W3", scaleWidth6(32));

    iconView_ = std::make_shared<kit::ImageView>();
    setScaleFrame6(*iconView_, {30, 45, 50, 50});
    contentView()->addSubview(iconView_);

    textField_ = std::make_shared<MVTextField>();
    setScaleFrame6(*textField_, {105, 50, 500, 40});
    textField_->setFont(font);
    contentView()->addSubview(textField_);

    rightLabel_ = std::make_shared<kit::Label>();
    setScaleFrame(*rightLabel_, {160, 0, 150, 55.8});
    rightLabel_->setTextAlignment(kit::TextAlignment::Right);
    rightLabel_->setTextColor(Palette::lightText());
    rightLabel_->setFont(font);
    contentView()->addSubview(rightLabel_);

    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    contentView()->addSubview(deviderLine_);
}

void MVInputCell::setRightView(std::shared_ptr<kit::View> view) {
    // Removes the previous view first, so only one right view is ever present. The label is
    // removed every time, so passing null leaves neither the label nor a view.
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    rightLabel_->removeFromSuperview();
    if (rightView_) contentView()->addSubview(rightView_);
}

void MVInputCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The divider is 0.5 high at the bottom edge and spans the screen width rather than the cell's
    // width.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
