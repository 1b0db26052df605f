#include "app/KDPasswordAlertView.h"

#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Window.h"

namespace {

const char* const kFontName = "HiraKakuProN-W3";
constexpr double kBox = 95;
constexpr double kShowSeconds = 0.25;
constexpr double kHideSeconds = 0.2;
constexpr double kResponderDelay = 0.1;
constexpr double kKeyboardGap = 10;

std::shared_ptr<kit::Button> textButton(const char* title, const char* hex, const char* id) {
    auto b = kit::Button::make();
    b->setTitle(title);
    b->setTitleColor(ZTColor_hexValue::colorWithHexString(hex));
    b->setTitleFont(kit::Font(kFontName, scaleWidth6(32)));
    b->setAccessibilityIdentifier(id);
    return b;
}

}  // namespace

KDPasswordAlertView::KDPasswordAlertView() : kit::View(kit::Window::keyWindowBounds()) { build(); }

KDPasswordAlertView::~KDPasswordAlertView() {
    // Someone may still hold the buttons; their actions point at this panel.
    okButton_->removeTarget(nullptr);
    cancelButton_->removeTarget(nullptr);
}

std::shared_ptr<KDPasswordAlertView> KDPasswordAlertView::create() {
    return std::make_shared<KDPasswordAlertView>();
}

void KDPasswordAlertView::build() {
    setBackgroundColor(kit::Color{0, 0, 0, 0.4});
    layoutView_ = std::make_shared<kit::View>();
    layoutView_->setBackgroundColor(kit::Color::white());
    layoutView_->setCornerRadius(10);
    layoutView_->setClipsToBounds(true);
    setScaleFrame6(layoutView_, {45, 480, 660, 370});
    addSubview(layoutView_);

    tipLabel_ = std::make_shared<kit::Label>();
    tipLabel_->setText("请输入6位交易密码");
    tipLabel_->setTextAlignment(kit::TextAlignment::Center);
    tipLabel_->setTextColor(ZTColor_hexValue::colorWithHexString("333333"));
    tipLabel_->setFont(kit::Font(kFontName, scaleWidth6(32)));
    setScaleFrame6(tipLabel_, {0, 30, 660, 60});
    layoutView_->addSubview(tipLabel_);

    for (std::size_t i = 0; i < kLength; ++i) {
        auto box = kit::Button::make();
        box->setTitle("●", kit::ControlStateSelected);
        box->setTitleColor(ZTColor_hexValue::colorWithHexString("1D1D1D"), kit::ControlStateSelected);
        box->setTitleFont(kit::Font(kFontName, scaleWidth6(36)));
        box->setBorderWidth(0.5);
        box->setBorderColor(ZTColor_hexValue::colorWithHexString("1D1D1D"));
        box->setUserInteractionEnabled(false);
        setScaleFrame6(box, {45 + i * kBox, 120, kBox, kBox});
        layoutView_->addSubview(box);
        buttons_.push_back(box);
    }

    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(ZTColor_hexValue::colorWithHexString("E5E5E5"));
    setScaleFrame6(line, {0, 270, 660, 0});
    setHeight(*line, 0.5);
    layoutView_->addSubview(line);
    cancelButton_ = textButton("取消", "666666", "password.cancel");
    setScaleFrame6(cancelButton_, {0, 270, 330, 100});
    layoutView_->addSubview(cancelButton_);
    okButton_ = textButton("确定", "FF4747", "password.ok");
    setScaleFrame6(okButton_, {330, 270, 330, 100});
    layoutView_->addSubview(okButton_);

    inputField_ = std::make_shared<kit::TextField>(kit::Rect(0, 0, 0, 0));
    inputField_->setKeyboardType(kit::KeyboardType::NumberPad);
    inputField_->setHidden(true);
    layoutView_->addSubview(inputField_);

    // The destructor takes these actions away again.
    okButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { okButtonClick(); });
    cancelButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { cancelButtonClick(); });
}

void KDPasswordAlertView::okButtonClick() {
    const std::string text = inputField_->text();
    if (kit::utf8Length(text) > kLength - 1) {
        if (auto d = delegate_.lock()) d->ensure(*this, text);
    } else {
        Service::showErrorWithMsg("交易密码不正确，请重试");
    }
}

void KDPasswordAlertView::cancelButtonClick() {
    if (auto d = delegate_.lock()) d->cancel(*this);
}

void KDPasswordAlertView::textDidChange() {
    std::string cleaned = kit::clearSpaceAndWrap(inputField_->text());
    std::size_t count = kit::utf8Length(cleaned);
    if (count > kLength) {
        cleaned = kit::utf8Prefix(cleaned, kLength);
        count = kLength;
    }
    if (cleaned != inputField_->text()) inputField_->setText(cleaned);
    selectedCount_ = static_cast<long>(count);
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(i < count);
}

void KDPasswordAlertView::showAlertView(bool animated) {
    hiding_ = false;
    if (auto key = kit::Window::keyWindow()) key->addSubview(shared_from_this());
    setAlpha(0);
    std::weak_ptr<KDPasswordAlertView> weak = std::static_pointer_cast<KDPasswordAlertView>(shared_from_this());
    auto focus = [weak] {
        auto self = weak.lock();
        if (self && !self->hiding_) self->inputField_->becomeFirstResponder();
    };
    if (animated) {
        kit::View::animate(kShowSeconds, [this] { setAlpha(1); }, [focus](bool) { focus(); });
    } else {
        setAlpha(1);
        if (kit::RunLoop::hasMain()) kit::RunLoop::main().postDelayed(kResponderDelay, focus);
    }
    textObservation_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                        static_cast<const kit::View*>(inputField_.get()),
                                        [weak](const kit::Notification&) {
                                            if (auto self = weak.lock()) self->textDidChange();
                                        });
    keyboardObservation_ = kit::Observation(this, kit::KeyboardWillChangeFrameNotification, nullptr,
                                            [weak](const kit::Notification& note) {
                                                if (auto self = weak.lock()) self->keyboardWillChangeFrame(note);
                                            });
}

void KDPasswordAlertView::hideAlertView(bool animated) {
    hiding_ = true;
    std::weak_ptr<KDPasswordAlertView> weak = std::static_pointer_cast<KDPasswordAlertView>(shared_from_this());
    if (animated) {
        kit::View::animate(kHideSeconds, [this] { setAlpha(0); },
                           [weak](bool) {
                               if (auto self = weak.lock()) {
                                   self->inputField_->resignFirstResponder();
                                   self->removeFromSuperview();
                               }
                           });
    } else {
        inputField_->resignFirstResponder();
        if (kit::RunLoop::hasMain())
            kit::RunLoop::main().postDelayed(kResponderDelay, [self = weak.lock()] { self->removeFromSuperview(); });
        else
            removeFromSuperview();
    }
}

void KDPasswordAlertView::keyboardWillChangeFrame(const kit::Notification& note) {
    double duration = 0;
    kit::Rect end;
    if (note.userInfo.is_object()) {
        auto d = note.userInfo.find(kit::KeyboardAnimationDurationUserInfoKey);
        if (d != note.userInfo.end() && d->is_number()) duration = d->get<double>();
        auto e = note.userInfo.find(kit::KeyboardFrameEndUserInfoKey);
        if (e != note.userInfo.end()) end = kit::rectFromJson(*e);
    }
    const kit::Rect panel = layoutView_->frame();
    if (!(end.y() < panel.maxY())) return;
    const double top = end.y() - panel.height() - kKeyboardGap;
    kit::View::animate(duration, [this, top] { setY(*layoutView_, top); });
}
