/*
 * Holds one gold button created once. setBynY stores the y and requests layout, and layoutSubviews
 * places the button on the small grid at (13, y, 294, 47).
 */
#include "app/MVNextView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVNextView::MVNextView() : MVNextView(kit::Rect{}) {}

MVNextView::MVNextView(kit::Rect frame) : kit::View(frame) {
    nextBtn_ = std::make_shared<kit::Button>();
    nextBtn_->setBackgroundColor(Palette::gold());
    nextBtn_->setTitleColor(Palette::onGold(), kit::ControlStateNormal);
    nextBtn_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    addSubview(nextBtn_);
}

void MVNextView::setBynY(double y) {
    bynY_ = y;
    setNeedsLayout();
}

void MVNextView::layoutSubviews() {
    kit::View::layoutSubviews();
    // For example, bynY 0 or -5 gives y 22, and bynY 30 gives y 30.
    setScaleFrame(*nextBtn_, {13, bynY_ > 0 ? bynY_ : 22, 294, 47});
    nextBtn_->setCornerRadius(scaleHeight(2));
}
