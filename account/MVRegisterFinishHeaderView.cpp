/*
 * Builds the finish header's image, label and dismiss button in the constructor, without giving
 * them frames; the owning controller lays them out. The dismiss button passes its taps on to the
 * delegate, but only while the delegate still exists.
 */
#include "account/MVRegisterFinishHeaderView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVRegisterFinishHeaderView::MVRegisterFinishHeaderView() {
    successIndexImageView_ = std::make_shared<kit::ImageView>(kit::Image::named(kSuccessImage));
    successIndexImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    addSubview(successIndexImageView_);

    successIndexLabel_ = std::make_shared<kit::Label>();
    successIndexLabel_->setText(kSuccessText);
    successIndexLabel_->setTextAlignment(kit::TextAlignment::Center);
    successIndexLabel_->setTextColor(Palette::text());
    // The size scales with screen width. When scaleScreenWidth() gives 375, the size is 28 × 375 /
    // 750 = 14.
    successIndexLabel_->setFont(kit::Font::named("HiraKakuProN-W3", 28 * scaleScreenWidth() / 750));
    addSubview(successIndexLabel_);

    removeKeybaordBtn_ = std::make_shared<kit::Button>();
    removeKeybaordBtn_->addTarget(this, kit::ControlEventTouchUpInside,
                                  [this](kit::Control&) { clickRemoveKeyboardBtn(); });
    addSubview(removeKeybaordBtn_);
}

std::shared_ptr<MVRegisterFinishHeaderView> MVRegisterFinishHeaderView::registerFinishHeaderView() {
    return std::make_shared<MVRegisterFinishHeaderView>();
}

void MVRegisterFinishHeaderView::clickRemoveKeyboardBtn() {
    // The delegate is held weakly. Once it has been destroyed, the tap does nothing.
    if (auto d = delegate()) d->removeKeyboard(*this);
}
