/*
 * Creates the header's wrapping label once. Each layout pass applies its frame and its
 * width-scaled font again. The label's text is set by whoever holds the view.
 */
#include "account/MVRegisterHeaderView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVRegisterHeaderView::MVRegisterHeaderView() {
    cellLabel_ = std::make_shared<kit::Label>();
    cellLabel_->setNumberOfLines(0);
    cellLabel_->setTextColor(Palette::text());
    addSubview(cellLabel_);
}

std::shared_ptr<MVRegisterHeaderView> MVRegisterHeaderView::registerHeaderView() {
    return std::make_shared<MVRegisterHeaderView>();
}

void MVRegisterHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame6(cellLabel_, {30, 15, 690, 100});
    // The size is 26 scaled by screen width: 13 when scaleScreenWidth() gives 375.
    cellLabel_->setFont(kit::Font::named("HiraKakuProN-W3", 26 * scaleScreenWidth() / 750));
}
