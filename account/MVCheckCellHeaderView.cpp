#include "account/MVCheckCellHeaderView.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Format.h"

MVCheckCellHeaderView::MVCheckCellHeaderView() {
    // The dismiss button is taller than the gate's header: what lies beyond
    // the header (the phone row) must still take its own touches.
    setClipsToBounds(true);
    iconImageView_ = std::make_shared<kit::ImageView>(kit::Image::named(kLogo));
    iconImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    addSubview(iconImageView_);

    sloganLabel_ = std::make_shared<kit::Label>();
    sloganLabel_->setText(kSlogan);
    sloganLabel_->setTextAlignment(kit::TextAlignment::Center);
    addSubview(sloganLabel_);

    cellNumberLabel_ = std::make_shared<kit::Label>();
    cellNumberLabel_->setNumberOfLines(0);
    addSubview(cellNumberLabel_);

    // Over everything, so that a tap anywhere in the header reaches it.
    removeKeyboardBtn_ = std::make_shared<kit::Button>();
    removeKeyboardBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { registerKeyboard(); });
    addSubview(removeKeyboardBtn_);
}

std::shared_ptr<MVCheckCellHeaderView> MVCheckCellHeaderView::checkCellHeaderView() {
    return std::make_shared<MVCheckCellHeaderView>();
}

void MVCheckCellHeaderView::registerKeyboard() {
    if (auto d = delegate()) d->clickRemoveKeyboardBtn(*this);
}

kit::AttributedString MVCheckCellHeaderView::sentCodeText(const std::string& cell) {
    kit::AttributedString text(kit::format("已发送短信验证码至%@，请在输入框内填写验证码",
                                           {kit::Json(Service::encryptionPhoneNumber(cell))}));
    kit::ParagraphStyle paragraph;
    paragraph.lineSpacing = 8;
    paragraph.alignment = kit::TextAlignment::Left;
    text.setParagraphStyle(paragraph);
    return text;
}

void MVCheckCellHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    // The frames are applied at every pass, whatever an owner set before.
    setScaleFrame6(iconImageView_, {310, 75, 125, 125});
    setScaleFrame6(sloganLabel_, {0, 225, 750, 40});
    sloganLabel_->setFont(kit::Font::named("HiraKakuProN-W3", 32 * scaleScreenWidth() / 750));
    sloganLabel_->setTextColor(Palette::text());
    setScaleFrame6(cellNumberLabel_, {30, 310, 690, 80});
    cellNumberLabel_->setFont(kit::Font::named("HiraKakuProN-W3", 26 * scaleScreenWidth() / 750));
    cellNumberLabel_->setTextColor(Palette::text());
    setScaleFrame6(removeKeyboardBtn_, {0, 0, 750, 425});
}
