/*
 * Builds the footer under a sign-in form: the next button, the agreement button and an untitled
 * button below them. Each of the three passes its tap to the delegate, if one is still set.
 * layoutSubviews sets the frames again on every pass and scales the corner radius and the
 * agreement font to the screen.
 */
#include "account/MVCheckCellFooterView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/AttributedString.h"

namespace {
constexpr std::size_t kAgreementLead = 13;  // "点击按钮表示我已阅读并同意"
}  // namespace

MVCheckCellFooterView::MVCheckCellFooterView() {
    nextStepBtn_ = std::make_shared<MVYellowBtn>(scaleFrame6({30, 50, 690, 100}));
    nextStepBtn_->setTitle(std::string(kDefaultNextTitle), kit::ControlStateNormal);
    nextStepBtn_->setAccessibilityIdentifier("nextStep");
    nextStepBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { toNextStep(); });
    addSubview(nextStepBtn_);

    agreementBtn_ = std::make_shared<kit::Button>();
    kit::AttributedString title(kAgreementText);
    const std::size_t length = title.length();
    // The first kAgreementLead units get the hint color and the rest get action blue; a 20-unit
    // text, for example, gives the ranges {0, 13} and {13, 7}.
    title.setColor(Palette::hint(), {0, kAgreementLead});
    title.setColor(Palette::actionBlue(), {kAgreementLead, length - kAgreementLead});
    agreementBtn_->setAttributedTitle(title, kit::ControlStateNormal);
    agreementBtn_->setAccessibilityIdentifier("agreement");
    agreementBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { toAgreement(); });
    addSubview(agreementBtn_);

    removeKeyBoardBtn_ = std::make_shared<kit::Button>();
    removeKeyBoardBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { removeKeyboard(); });
    addSubview(removeKeyBoardBtn_);
}

std::shared_ptr<MVCheckCellFooterView> MVCheckCellFooterView::checkCellFooterView() {
    return std::make_shared<MVCheckCellFooterView>();
}

void MVCheckCellFooterView::toNextStep() {
    // The delegate is looked up on each tap, so once it is gone a tap does nothing.
    if (auto d = delegate()) d->clickNextStepBtn(*this);
}

void MVCheckCellFooterView::toAgreement() {
    if (auto d = delegate()) d->clickAgreementBtn(*this);
}

void MVCheckCellFooterView::removeKeyboard() {
    if (auto d = delegate()) d->clickRemoveKeyBoardBtn(*this);
}

void MVCheckCellFooterView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame6(nextStepBtn_, {30, 50, 690, 100});
    // The radius is a fifteenth of the button's height, so a 60-point-high button gets a 4-point
    // radius.
    nextStepBtn_->setCornerRadius(nextStepBtn_->frame().height() / 15);
    setScaleFrame6(agreementBtn_, {0, 180, 750, 40});
    // The agreement font is 13 points on a 375-point-wide screen and scales in proportion, to
    // about 14.4 on a 414-point-wide one.
    agreementBtn_->setTitleFont(kit::Font::system(13 * scaleScreenWidth() / 375));
    // This button covers the 200 units below the agreement line, so a tap in the blank part of the
    // footer ends editing through the delegate.
    setScaleFrame6(removeKeyBoardBtn_, {0, 220, 750, 200});
}
