/*
 * Builds the empty-list placeholder. The constructor adds an aspect-fit picture and a centred
 * hint-coloured line, then sizes the view to the screen through awakeFromNib. layoutSubviews
 * places both from the current bounds.
 */
#include "app/KDNoDataView.h"

#include <algorithm>

#include "app/Palette.h"
#include "kit/ui/Screen.h"

KDNoDataView::KDNoDataView() {
    setBackgroundColor(kit::Color::clear());
    imageView_ = std::make_shared<kit::ImageView>(kit::Image::named("common_no_data"));
    imageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    addSubview(imageView_);
    textLabel_ = std::make_shared<kit::Label>();
    textLabel_->setText(kText);
    textLabel_->setTextAlignment(kit::TextAlignment::Center);
    textLabel_->setTextColor(Palette::hint());
    textLabel_->setFont(kit::Font::named("HiraKakuProN-W3", 15));
    addSubview(textLabel_);
    awakeFromNib();
}

void KDNoDataView::awakeFromNib() {
    kit::Size s = kit::Screen::size();
    setFrame({0, 0, s.width, s.height});
}

void KDNoDataView::layoutSubviews() {
    kit::View::layoutSubviews();
    const kit::Rect b = bounds();
    // With 320×480 bounds, side is min(80, 106.7) = 80 and top is max(0, min(120, 480−80−30 =
    // 370)) = 120, so the label sits at y 210.
    const double side = std::min(80.0, b.width() / 3);
    const double top = std::max(0.0, std::min(b.height() * 0.25, b.height() - side - 30));
    imageView_->setFrame({(b.width() - side) / 2, top, side, side});
    textLabel_->setFrame({0, top + side + 10, b.width(), 20});
}
