/*
 * Lays out the failure notice. The constructor creates the icon and four fixed-text labels, the
 * rechargeFailView factory adds the divider, and layoutSubviews places everything in 750-unit
 * design coordinates scaled to the screen.
 */
#include "wallet/MVRechargeFailView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/Image.h"

namespace {

// Returns one styled label with its text already set; its frame comes later from layoutSubviews.
std::shared_ptr<kit::Label> makeLabel(const char* text, double fontUnits, kit::Color color, kit::TextAlignment align) {
    auto label = std::make_shared<kit::Label>();
    label->setText(text);
    label->setFont(Fonts::grid(fontUnits));
    label->setTextColor(color);
    label->setTextAlignment(align);
    return label;
}

}  // namespace

MVRechargeFailView::MVRechargeFailView() {
    iconView_ = std::make_shared<kit::ImageView>();
    iconView_->setImage(kit::Image::named("recharge_fail"));
    titleLabel_ = makeLabel("充值失败", 36, Palette::accent(), kit::TextAlignment::Center);
    reasonLabel_ = makeLabel("银行卡扣款未成功，本次充值未完成", 28, Palette::text(), kit::TextAlignment::Left);
    firstLabel_ = makeLabel("1. 请确认银行卡余额充足，且未超过银行的支付限额", 24, Palette::hint(), kit::TextAlignment::Left);
    secondLabel_ = makeLabel("2. 如已扣款，资金将在1-3个工作日内退回原卡", 24, Palette::hint(), kit::TextAlignment::Left);
    addSubview(iconView_);
    addSubview(titleLabel_);
    addSubview(reasonLabel_);
    addSubview(firstLabel_);
    addSubview(secondLabel_);
}

std::shared_ptr<MVRechargeFailView> MVRechargeFailView::rechargeFailView() {
    auto view = std::make_shared<MVRechargeFailView>();
    // The divider exists only after this call, so a view made through the plain constructor shows
    // none.
    view->awakeFromNib();
    return view;
}

void MVRechargeFailView::awakeFromNib() {
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::resultLine());
    addSubview(deviderLine_);
}

void MVRechargeFailView::layoutSubviews() {
    // The guard covers views made without the factory. The 0.5 height is not scaled, so the line
    // stays a hairline on every screen; at design y 386 it falls between the title, which ends at
    // 308, and the reason at 416.
    if (deviderLine_) deviderLine_->setFrame({scaleWidth6(30), scaleHeight6(386), scaleWidth6(690), 0.5});
    iconView_->setFrame(scaleFrame6({300, 80, 150, 150}));
    titleLabel_->setFrame(scaleFrame6({0, 268, 750, 40}));
    reasonLabel_->setFrame(scaleFrame6({30, 416, 690, 36}));
    firstLabel_->setFrame(scaleFrame6({30, 480, 690, 34}));
    secondLabel_->setFrame(scaleFrame6({30, 540, 690, 34}));
}
