/*
 * Builds a transparent row of two small-grid labels with a bottom divider. setLeftView and
 * setRightView swap a label for a caller's view, and setShowAccessoary adds a single arrow image
 * created on first use. Only the divider is placed again on each layout.
 */
#include "app/MVLabelCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

namespace {
// The label's frame is on the small grid, and its font is a fixed 15 points rather than scaled.
// right selects right alignment.
std::shared_ptr<kit::Label> makeLabel(kit::Rect smallGrid, bool right) {
    auto label = std::make_shared<kit::Label>();
    setScaleFrame(*label, smallGrid);
    if (right) label->setTextAlignment(kit::TextAlignment::Right);
    label->setTextColor(Palette::lightText());
    label->setFont(kit::Font::named("HiraKakuProN-W3", 15));
    return label;
}
}  // namespace

MVLabelCell::MVLabelCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    leftLabel_ = makeLabel({10, 10, 150, 46.2}, false);
    rightLabel_ = makeLabel({160, 10, 150, 46.2}, true);
    contentView()->addSubview(leftLabel_);
    contentView()->addSubview(rightLabel_);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::boxSeparator());
    contentView()->addSubview(deviderLine_);
}

void MVLabelCell::setLeftView(std::shared_ptr<kit::View> view) {
    // Removes any earlier left view first. The label is removed every time, so passing null leaves
    // the left side empty.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    leftLabel_->removeFromSuperview();
    if (leftView_) contentView()->addSubview(leftView_);
}

void MVLabelCell::setRightView(std::shared_ptr<kit::View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    rightLabel_->removeFromSuperview();
    if (rightView_) contentView()->addSubview(rightView_);
}

void MVLabelCell::setShowAccessoary(bool show) {
    showAccessoary_ = show;
    // Turning the flag off leaves the narrowed label and the arrow as they are.
    if (!show) return;
    // Narrowed from 150 to 130 wide, so right-aligned text ends at 290, before the arrow at 300 to
    // 310.
    setScaleFrame(*rightLabel_, {160, 10, 130, 42});
    // Created once, so repeated YES calls do not stack arrows.
    if (!arrow_) {
        arrow_ = std::make_shared<kit::ImageView>(kit::Image::named("common_cell_accessory"));
        contentView()->addSubview(arrow_);
    }
    setScaleFrame(*arrow_, {300, 23, 10, 15});
}

void MVLabelCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Recomputed on each pass, so the divider follows the cell's height, 0.5 from the bottom
    // across the screen width.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
