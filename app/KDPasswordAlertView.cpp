/*
 * Builds the trade-password prompt on PasswordPromptView. It lays out a title line, kLength
 * bordered digit boxes in a row, a hairline, and cancel and confirm buttons, in 660-wide panel
 * units through setScaleFrame6. Presses reach the delegate through weak bindings. Confirm passes
 * the committed text on only when it holds at least kLength characters, and closeUnsent cancels a
 * showing prompt, then hides it if the delegate left it up.
 */
#include "app/KDPasswordAlertView.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/ReturnKey.h"

namespace {

constexpr double kBox = 95;

std::shared_ptr<kit::Button> textButton(const char* title, kit::Color color, const char* id) {
    auto b = kit::Button::make();
    b->setTitle(title);
    b->setTitleColor(color);
    b->setTitleFont(Fonts::alertButton());
    b->setAccessibilityIdentifier(id);
    return b;
}

}  // namespace

KDPasswordAlertView::KDPasswordAlertView() : PasswordPromptView({45, 480, 660, 370}, 10) {
    const auto& layout = panel();
    tipLabel_ = std::make_shared<kit::Label>();
    tipLabel_->setText("请输入6位交易密码");
    tipLabel_->setTextAlignment(kit::TextAlignment::Center);
    tipLabel_->setTextColor(Palette::titleText());
    tipLabel_->setFont(Fonts::alertButton());
    setScaleFrame6(tipLabel_, {0, 30, 660, 60});
    layout->addSubview(tipLabel_);

    for (std::size_t i = 0; i < kLength; ++i) {
        // Each box is 95 wide at x = 45 + i·95; with kLength of 6 they span 45 to 615, leaving 45
        // on each side of the 660-wide panel.
        const auto& box = addBox(*layout, {45 + i * kBox, 120, kBox, kBox});
        box->setBorderWidth(0.5);
        box->setBorderColor(Palette::text());
    }

    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(Palette::hairline());
    setScaleFrame6(line, {0, 270, 660, 0});
    setHeight(*line, 0.5);
    layout->addSubview(line);
    cancelButton_ = textButton("取消", Palette::bodyText(), "password.cancel");
    // Cancel and confirm split the 660 width into two 330 halves below the line at 270, their 100
    // height reaching the panel's 370 bottom.
    setScaleFrame6(cancelButton_, {0, 270, 330, 100});
    layout->addSubview(cancelButton_);
    okButton_ = textButton("确定", Palette::accent(), "password.ok");
    setScaleFrame6(okButton_, {330, 270, 330, 100});
    layout->addSubview(okButton_);

    // Someone may still hold the buttons after the panel is gone.
    okButton_->addAction(kit::ControlEventTouchUpInside, weak_.bind(&KDPasswordAlertView::okButtonClick));
    cancelButton_->addAction(kit::ControlEventTouchUpInside, weak_.bind(&KDPasswordAlertView::cancelButtonClick));
}

std::shared_ptr<KDPasswordAlertView> KDPasswordAlertView::create() {
    auto prompt = std::make_shared<KDPasswordAlertView>();
    // The desktop's Escape cancels and its Enter confirms, as the two buttons do.
    kit::escape::setCancelButton(prompt, prompt->cancelButton_);
    kit::returnkey::setDefaultButton(prompt, prompt->okButton_);
    return prompt;
}

void KDPasswordAlertView::okButtonClick() {
    // A word still being composed is no digit.
    const std::string text = inputField()->committedText();
    // The test passes for kLength characters or more: with 6, five characters show the error and
    // the delegate is not told, while six or more go to ensure.
    if (kit::utf8Length(text) > kLength - 1) {
        if (auto d = delegate_.lock()) d->ensure(*this, text);
    } else {
        Service::showErrorWithMsg("交易密码不正确，请重试");
    }
}

void KDPasswordAlertView::cancelButtonClick() {
    if (auto d = delegate_.lock()) d->cancel(*this);
}

// Cancelled as by its button; a delegate that leaves it up does not keep it over the new screen.
void KDPasswordAlertView::closeUnsent() {
    // A prompt that is not showing is left alone, so a second call does nothing.
    if (!isShowing()) return;
    cancelButtonClick();
    // Only when the delegate's cancel left the prompt up is it hidden here, animated.
    if (isShowing()) hideAlertView(true);
}
