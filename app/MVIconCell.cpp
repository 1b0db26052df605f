/*
 * Lays out a reusable icon row. The setters only store a value and ask for layout, and
 * layoutSubviews places the divider, the resized icon, the arrow and the detail text from those
 * values. The arrow image view is made once and moves in and out of the content view as the two
 * accessory flags change.
 */
#include "app/MVIconCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/Label.h"

MVIconCell::MVIconCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    kit::Font font = kit::Font::named("HiraKakuProN-W3", scaleWidth6(32));
    textLabel()->setTextColor(Palette::lightText());
    textLabel()->setFont(font);
    if (auto detail = detailTextLabel()) {
        detail->setTextColor(Palette::hint());
        detail->setFont(font);
    }
    // The built-in accessory is removed; the arrow is indicatorView_, which is added only when a
    // flag asks for it.
    setAccessoryView(nullptr);
    indicatorView_ = std::make_shared<kit::ImageView>();
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(kit::Color::clear());
    deviderLine_->setHidden(true);
    contentView()->addSubview(deviderLine_);
}

void MVIconCell::setCellType(int type) {
    cellType_ = type;
    setNeedsLayout();
}

void MVIconCell::setIconSide(std::optional<double> side) {
    iconSide_ = side;
    setNeedsLayout();
}

void MVIconCell::setDeviderLineColor(kit::Color color) {
    deviderLineColor_ = color;
    setNeedsLayout();
}

void MVIconCell::setShowBlueAccssory(bool show) {
    showBlue_ = show;
    // Turning blue off while gray is on leaves the gray arrow; with neither flag on, the name goes
    // unused because the arrow is removed.
    updateArrow(show ? "common_cell_accessory" : "common_cell_accessory_gray");
}

void MVIconCell::setShowGrayAccssory(bool show) {
    showGray_ = show;
    updateArrow(show ? "common_cell_accessory_gray" : "common_cell_accessory");
}

void MVIconCell::updateArrow(const char* imageName) {
    // A reused row that no longer wants an arrow loses it; with both flags on
    // the flag set last decides the image.
    if (showGray_ || showBlue_) {
        // Adds the arrow only when it is not already there, so repeated calls do not add it twice.
        if (indicatorView_->superviewPointer() != contentView().get()) contentView()->addSubview(indicatorView_);
        indicatorView_->setImage(kit::Image::named(imageName));
    } else {
        indicatorView_->removeFromSuperview();
    }
    setNeedsLayout();
}

void MVIconCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double W = scaleScreenWidth();
    const double h = bounds().height();
    if (cellType_ == 1 || cellType_ == 0) {
        deviderLine_->setHidden(false);
        deviderLine_->setBackgroundColor(deviderLineColor_.value_or(kit::Color::clear()));
        // Type 1 spans the screen width; type 0 starts at 4% and runs 96%, so on a screen 375 wide
        // it goes from 15 to the edge.
        deviderLine_->setFrame(cellType_ == 1 ? kit::Rect(0, h - 0.5, W, 0.5)
                                              : kit::Rect(0.04 * W, h - 0.5, 0.96 * W, 0.5));
        contentView()->bringSubviewToFront(deviderLine_.get());
    } else {
        deviderLine_->setHidden(true);
    }
    // Only when a side is set and the icon has an image: for an icon 40 wide and a side of 24, the
    // icon becomes 24 by 24, centred vertically, and the text label moves 16 left.
    if (iconSide_ && hasImageView() && imageView()->image()) {
        kit::ImageView& icon = *imageView();
        const kit::Rect f = icon.frame();
        const double side = *iconSide_;
        icon.setFrame({f.x(), (h - side) / 2, side, side});
        if (hasTextLabel()) setX(*textLabel(), x(*textLabel()) - (f.width() - side));
    }
    const double ih = scaleHeight6(26);
    // Placed on every layout, whether shown or not: 14 by 26 at x 708 of the grid, centred
    // vertically.
    indicatorView_->setFrame({scaleWidth6(708), (h - ih) / 2, scaleWidth6(14), ih});
    if (showBlue_ || showGray_) {
        // Makes room for the arrow by moving the detail text 40 grid units to the left.
        if (auto detail = detailTextLabel()) setX(*detail, x(*detail) - scaleWidth6(40));
    }
}

