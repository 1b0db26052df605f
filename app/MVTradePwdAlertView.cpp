#include "app/MVTradePwdAlertView.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Window.h"

namespace {

const char* const kFontName = "HiraKakuProN-W3";
// Box width on the large grid.
constexpr double kBox = 95;

}  // namespace

MVTradePwdAlertView::MVTradePwdAlertView() : kit::View(kit::Window::keyWindowBounds()) { build(); }

MVTradePwdAlertView::~MVTradePwdAlertView() {
    // Someone may still hold the button; its action points at this prompt.
    closeBtn_->removeTarget(nullptr);
}

std::shared_ptr<MVTradePwdAlertView> MVTradePwdAlertView::create() {
    return std::make_shared<MVTradePwdAlertView>();
}

void MVTradePwdAlertView::build() {
    setBackgroundColor(kit::Color{0, 0, 0, 0.4});
    setAccessibilityIdentifier("tradePwd");

    baseView_ = std::make_shared<kit::View>();
    baseView_->setBackgroundColor(kit::Color::white());
    baseView_->setCornerRadius(5);
    baseView_->setClipsToBounds(true);
    setScaleFrame6(baseView_, {45, 520, 660, 290});
    addSubview(baseView_);

    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->setText("请输入交易密码");
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setTextColor(ZTColor_hexValue::colorWithHexString("333333"));
    titleLabel_->setFont(kit::Font(kFontName, scaleWidth6(32)));
    setScaleFrame6(titleLabel_, {90, 30, 480, 50});
    baseView_->addSubview(titleLabel_);

    closeBtn_ = kit::Button::make();
    closeBtn_->setTitle("×");
    closeBtn_->setTitleColor(ZTColor_hexValue::colorWithHexString("999999"));
    closeBtn_->setTitleFont(kit::Font(kFontName, scaleWidth6(50)));
    closeBtn_->setAccessibilityIdentifier("tradePwd.close");
    setScaleFrame6(closeBtn_, {0, 10, 90, 90});
    baseView_->addSubview(closeBtn_);

    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(ZTColor_hexValue::colorWithHexString("E5E5E5"));
    setScaleFrame6(line, {0, 110, 660, 0});
    setHeight(*line, 0.5);
    baseView_->addSubview(line);

    bgView_ = std::make_shared<kit::View>();
    bgView_->setBackgroundColor(kit::Color::white());
    bgView_->setBorderWidth(1);
    bgView_->setBorderColor(ZTColor_hexValue::colorWithHexString("1D1D1D"));
    setScaleFrame6(bgView_, {45, 150, kLength * kBox, kBox});
    baseView_->addSubview(bgView_);

    for (std::size_t i = 0; i < kLength; ++i) {
        auto box = kit::Button::make();
        box->setTitle("●", kit::ControlStateSelected);
        box->setTitleColor(ZTColor_hexValue::colorWithHexString("1D1D1D"), kit::ControlStateSelected);
        box->setTitleFont(kit::Font(kFontName, scaleWidth6(36)));
        box->setUserInteractionEnabled(false);
        setScaleFrame6(box, {i * kBox, 0, kBox, kBox});
        bgView_->addSubview(box);
        btns_.push_back(box);
        if (i == 0) continue;
        auto sep = std::make_shared<kit::View>();
        sep->setBackgroundColor(ZTColor_hexValue::colorWithHexString("CCCCCC"));
        setScaleFrame6(sep, {i * kBox, 0, 0, kBox});
        setWidth(*sep, 1);
        bgView_->addSubview(sep);
        separators_.push_back(sep);
    }

    inputTextField_ = std::make_shared<kit::TextField>(kit::Rect(0, 0, 0, 0));
    inputTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
    inputTextField_->setHidden(true);
    inputTextField_->setAccessibilityIdentifier("tradePwd.field");
    baseView_->addSubview(inputTextField_);

    // The destructor takes this action away again.
    closeBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { removeTheView(); });
}

void MVTradePwdAlertView::showAlertView(bool animated) {
    hiding_ = false;
    if (auto key = kit::Window::keyWindow()) key->addSubview(shared_from_this());
    setAlpha(0);
    std::weak_ptr<MVTradePwdAlertView> weak = std::static_pointer_cast<MVTradePwdAlertView>(shared_from_this());
    if (animated) {
        kit::View::animate(kShowSeconds, [this] { setAlpha(1); },
                           [weak](bool) {
                               auto self = weak.lock();
                               if (self && !self->hiding_) self->inputTextField_->becomeFirstResponder();
                           });
    } else {
        setAlpha(1);
        if (kit::RunLoop::hasMain()) {
            kit::RunLoop::main().postDelayed(kResponderDelay, [self = weak.lock()] {
                if (!self->hiding_) self->inputTextField_->becomeFirstResponder();
            });
        }
    }
    textObservation_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                        static_cast<const kit::View*>(inputTextField_.get()),
                                        [weak](const kit::Notification&) {
                                            if (auto self = weak.lock()) self->textDidChange();
                                        });
    keyboardObservation_ = kit::Observation(this, kit::KeyboardWillChangeFrameNotification, nullptr,
                                            [weak](const kit::Notification& note) {
                                                if (auto self = weak.lock()) self->keyboardWillChangeFrame(note);
                                            });
}

void MVTradePwdAlertView::hideAlertView(bool animated) {
    hiding_ = true;
    std::weak_ptr<MVTradePwdAlertView> weak = std::static_pointer_cast<MVTradePwdAlertView>(shared_from_this());
    if (animated) {
        kit::View::animate(kHideSeconds, [this] { setAlpha(0); },
                           [weak](bool) {
                               auto self = weak.lock();
                               if (!self) return;
                               self->inputTextField_->resignFirstResponder();
                               self->removeFromSuperview();
                           });
    } else {
        inputTextField_->resignFirstResponder();
        if (kit::RunLoop::hasMain()) {
            kit::RunLoop::main().postDelayed(kResponderDelay, [self = weak.lock()] { self->removeFromSuperview(); });
        } else {
            removeFromSuperview();
        }
    }
}

void MVTradePwdAlertView::textDidChange() {
    if (complete_ || closed_) {
        // The six digits are taken: later keystrokes (during the fade) change nothing.
        if (inputTextField_->text() != password_) inputTextField_->setText(password_);
        return;
    }
    std::string cleaned = kit::clearSpaceAndWrap(inputTextField_->text());
    std::size_t count = kit::utf8Length(cleaned);
    if (count > kLength) {
        cleaned = kit::utf8Prefix(cleaned, kLength);
        count = kLength;
    }
    // Pasted blanks and line breaks never reach the delegate.
    if (cleaned != inputTextField_->text()) inputTextField_->setText(cleaned);
    selectedCount_ = static_cast<long>(count);
    for (std::size_t i = 0; i < btns_.size(); ++i) btns_[i]->setSelected(i < count);
    if (count != kLength) return;

    complete_ = true;
    password_ = cleaned;
    hideAlertView(true);
    if (kit::RunLoop::hasMain()) {
        auto self = std::static_pointer_cast<MVTradePwdAlertView>(shared_from_this());
        handOver_ = kit::RunLoop::main().postDelayed(kHandOverDelay, [self] { self->sendTradePwd(); }, this,
                                                     "sendTradePwd");
    }
}

void MVTradePwdAlertView::removeTheView() {
    closed_ = true;
    if (handOver_ && kit::RunLoop::hasMain()) kit::RunLoop::main().cancel(handOver_);
    handOver_ = 0;
    password_.clear();
    hideAlertView(true);
}

void MVTradePwdAlertView::sendTradePwd() {
    handOver_ = 0;
    if (!complete_ || closed_) return;
    closed_ = true;
    std::string pwd;
    pwd.swap(password_);
    inputTextField_->setText({});
    if (auto d = delegate_.lock()) d->checkTradePwd(pwd);
}

void MVTradePwdAlertView::keyboardWillChangeFrame(const kit::Notification& note) {
    double duration = 0;
    kit::Rect end;
    if (note.userInfo.is_object()) {
        auto d = note.userInfo.find(kit::KeyboardAnimationDurationUserInfoKey);
        if (d != note.userInfo.end() && d->is_number()) duration = d->get<double>();
        auto e = note.userInfo.find(kit::KeyboardFrameEndUserInfoKey);
        if (e != note.userInfo.end()) end = kit::rectFromJson(*e);
    }
    const double kbTop = end.y();
    const kit::Rect panel = baseView_->frame();
    if (!(kbTop < panel.maxY())) return;
    const double top = kbTop - panel.height() - kKeyboardGap;
    kit::View::animate(duration, [this, top] { setY(*baseView_, top); });
}
