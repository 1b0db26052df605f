#include "app/MVTradePwdAlertView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/EscapeKey.h"

namespace {
// Box width on the large grid.
constexpr double kBox = 95;
}  // namespace

MVTradePwdAlertView::MVTradePwdAlertView() : PasswordPromptView({45, 520, 660, 290}, 5) {
    setAccessibilityIdentifier("tradePwd");
    const auto& base = panel();

    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->setText("请输入交易密码");
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setTextColor(Palette::titleText());
    titleLabel_->setFont(Fonts::alertButton());
    setScaleFrame6(titleLabel_, {90, 30, 480, 50});
    base->addSubview(titleLabel_);

    closeBtn_ = kit::Button::make();
    closeBtn_->setTitle("×");
    closeBtn_->setTitleColor(Palette::closeGlyph());
    closeBtn_->setTitleFont(Fonts::grid(50));
    closeBtn_->setAccessibilityIdentifier("tradePwd.close");
    setScaleFrame6(closeBtn_, {0, 10, 90, 90});
    base->addSubview(closeBtn_);

    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(Palette::hairline());
    setScaleFrame6(line, {0, 110, 660, 0});
    setHeight(*line, 0.5);
    base->addSubview(line);

    bgView_ = std::make_shared<kit::View>();
    bgView_->setBackgroundColor(kit::Color::white());
    bgView_->setBorderWidth(1);
    bgView_->setBorderColor(Palette::text());
    setScaleFrame6(bgView_, {45, 150, kLength * kBox, kBox});
    base->addSubview(bgView_);

    for (std::size_t i = 0; i < kLength; ++i) {
        addBox(*bgView_, {i * kBox, 0, kBox, kBox});
        if (i == 0) continue;
        auto sep = std::make_shared<kit::View>();
        sep->setBackgroundColor(Palette::boxSeparator());
        setScaleFrame6(sep, {i * kBox, 0, 0, kBox});
        setWidth(*sep, 1);
        bgView_->addSubview(sep);
        separators_.push_back(sep);
    }

    inputTextField()->setAccessibilityIdentifier("tradePwd.field");
    // Someone may still hold the button after the prompt is gone.
    closeBtn_->addAction(kit::ControlEventTouchUpInside, weak_.bind(&MVTradePwdAlertView::removeTheView));
}

std::shared_ptr<MVTradePwdAlertView> MVTradePwdAlertView::create() {
    auto prompt = std::make_shared<MVTradePwdAlertView>();
    // The desktop's Escape presses the close button.
    kit::escape::setCancelButton(prompt, prompt->closeBtn_);
    return prompt;
}

void MVTradePwdAlertView::textDidChange() {
    const auto& field = inputTextField();
    if (complete_ || closed_) {
        // The six digits are taken: later keystrokes (during the fade) change nothing.
        if (field->text() != password_) field->setText(password_);
        return;
    }
    const std::string cleaned = fillBoxes();
    if (static_cast<std::size_t>(selectedCount()) != kLength) return;

    complete_ = true;
    password_ = cleaned;
    // A key after the sixth, while the prompt fades and hands over, is ignored
    // without a word: no notice may say the entry failed while it is sent.
    sealBoxes();
    hideAlertView(true);
    // The prompt has left the window by then: the call keeps it until it is handed over.
    handOver_.start(kHandOverDelay, [this, keep = shared_from_this()] { sendTradePwd(); });
}

void MVTradePwdAlertView::removeTheView() {
    closed_ = true;
    handOver_.cancel();
    password_.clear();
    hideAlertView(true);
}

// Six digits typed and not yet handed over count too: they were for the covered screen.
void MVTradePwdAlertView::closeUnsent() {
    if (!closed_) removeTheView();
}

void MVTradePwdAlertView::sendTradePwd() {
    if (!complete_ || closed_) return;
    closed_ = true;
    std::string pwd;
    pwd.swap(password_);
    inputTextField()->setText({});
    if (auto d = delegate_.lock()) d->checkTradePwd(pwd);
}
