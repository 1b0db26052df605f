#include "app/MVNextView.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"

MVNextView::MVNextView() : MVNextView(kit::Rect{}) {}

MVNextView::MVNextView(kit::Rect frame) : kit::View(frame) {
    nextBtn_ = std::make_shared<kit::Button>();
    nextBtn_->setBackgroundColor(ZTColor_hexValue::colorWithHexString("f1c600"));
    nextBtn_->setTitleColor(ZTColor_hexValue::colorWithHexString("3c445b"), kit::ControlStateNormal);
    nextBtn_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    addSubview(nextBtn_);
}

void MVNextView::setBynY(double y) {
    bynY_ = y;
    setNeedsLayout();
}

void MVNextView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame(*nextBtn_, {13, bynY_ > 0 ? bynY_ : 22, 294, 47});
    nextBtn_->setCornerRadius(scaleHeight(2));
}
