#include "app/MVInfoAlertView.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/Animation.h"

namespace {

const char* const kFontName = "HiraKakuProN-W3";

kit::Color backdropColor() { return kit::Color{30 / 255.0, 30 / 255.0, 30 / 255.0, 0.5}; }

std::shared_ptr<kit::Button> makeButton() {
    auto b = kit::Button::make();
    b->setAdjustsImageWhenHighlighted(false);
    b->setClipsToBounds(true);
    return b;
}

}  // namespace

MVInfoAlertView::MVInfoAlertView()
    : titleLabel_(std::make_shared<kit::Label>()),
      ensureLabel_(std::make_shared<kit::Label>()),
      leftBtn_(makeButton()),
      rightBtn_(makeButton()) {
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setTextColor(ZTColor_hexValue::colorWithHexString("333333"));
    ensureLabel_->setTextAlignment(kit::TextAlignment::Center);
    ensureLabel_->setTextColor(ZTColor_hexValue::colorWithHexString("666666"));
    leftBtn_->setAccessibilityIdentifier("alert.left");
    rightBtn_->setAccessibilityIdentifier("alert.right");
    setClipsToBounds(true);
}

MVInfoAlertView::~MVInfoAlertView() = default;

std::shared_ptr<MVInfoAlertView> MVInfoAlertView::infoAlertView() {
    auto alert = std::make_shared<MVInfoAlertView>();
    alert->addSubview(alert->titleLabel_);
    alert->addSubview(alert->ensureLabel_);
    alert->addSubview(alert->leftBtn_);
    alert->addSubview(alert->rightBtn_);
    std::weak_ptr<MVInfoAlertView> weak = alert;
    alert->leftBtn_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->leftBtnClick();
    });
    alert->rightBtn_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->rightBtnClick();
    });
    alert->layoutIfNeeded();
    return alert;
}

void MVInfoAlertView::setLeftHandler(std::function<void()> handler) {
    if (!handler) return setLeftHandler(Handler{});
    setLeftHandler(Handler([h = std::move(handler)](MVInfoAlertView&) { h(); }));
}

void MVInfoAlertView::setRightHandler(std::function<void()> handler) {
    if (!handler) return setRightHandler(Handler{});
    setRightHandler(Handler([h = std::move(handler)](MVInfoAlertView&) { h(); }));
}

void MVInfoAlertView::setInfoModel(const MVInfoAlertViewModel& model) {
    infoModel_ = model;
    titleLabel_->setText(model.titleText);
    ensureLabel_->setText(model.ensureText);
    leftBtn_->setTitle(model.leftTitle);
    rightBtn_->setTitle(model.rightTitle);
    const kit::Color gray = ZTColor_hexValue::colorWithHexString("DBDBDB");
    const kit::Color red = ZTColor_hexValue::colorWithHexString("FF4747");
    setBackgroundColor(gray);
    for (const auto& b : {leftBtn_, rightBtn_}) {
        b->setBackgroundColor(gray);
        b->setTitleColor(red);
        b->setBorderWidth(1);
        b->setBorderColor(red);
    }
}

void MVInfoAlertView::show() {
    auto key = kit::Window::keyWindow();
    window_ = key;
    auto bg = std::make_shared<kit::View>(kit::Window::keyWindowBounds());
    bg->setBackgroundColor(backdropColor());
    bg->setAccessibilityIdentifier("alert.backdrop");
    std::weak_ptr<MVInfoAlertView> weak = std::static_pointer_cast<MVInfoAlertView>(shared_from_this());
    backdropTap_ = std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer& g) {
        if (g.state() != kit::kGestureRecognized) return;
        auto self = weak.lock();
        if (self && self->takeAction()) self->dismiss();
    });
    bg->addGestureRecognizer(backdropTap_);
    bg->addSubview(shared_from_this());
    if (key) key->addSubview(bg);
    bgView_ = bg;
    layoutIfNeeded();
    addKeyframeAnimation(kit::KeyframeAnimation::popIn());
}

bool MVInfoAlertView::takeAction() {
    if (acted_) return false;
    acted_ = true;
    leftBtn_->setEnabled(false);
    rightBtn_->setEnabled(false);
    if (backdropTap_) backdropTap_->setEnabled(false);
    return true;
}

void MVInfoAlertView::runHandler(Handler& handler) {
    if (!takeAction()) return;
    auto keep = shared_from_this();
    if (Handler h = handler) h(*this);
    dismiss();
}

void MVInfoAlertView::leftBtnClick() { runHandler(leftHandler_); }

void MVInfoAlertView::rightBtnClick() { runHandler(rightHandler_); }

void MVInfoAlertView::dismiss() {
    auto bg = bgView_.lock();
    if (!bg || dismissing_) return;
    dismissing_ = true;
    takeAction();
    std::weak_ptr<MVInfoAlertView> weak = std::static_pointer_cast<MVInfoAlertView>(shared_from_this());
    kit::View::animate(kFadeOutSeconds, [&bg] { bg->setAlpha(0); },
                       [weak, weakBg = std::weak_ptr<kit::View>(bg)](bool) {
                           if (auto b = weakBg.lock()) b->removeFromSuperview();
                           if (auto self = weak.lock()) {
                               self->window_.reset();
                               self->bgView_.reset();
                               // Handlers may hold the screen that showed the alert.
                               self->leftHandler_ = nullptr;
                               self->rightHandler_ = nullptr;
                           }
                       });
}

void MVInfoAlertView::layoutSubviews() {
    setScaleFrame6(*this, {90, 441, 570, 318});
    setScaleFrame6(titleLabel_, {0, 57, 570, 36});
    setScaleFrame6(ensureLabel_, {0, 117, 570, 36});
    setScaleFrame6(leftBtn_, {36, 208, 230, 82});
    setScaleFrame6(rightBtn_, {303, 208, 230, 82});
    const double radius = scaleWidth6(10);
    setCornerRadius(radius);
    leftBtn_->setCornerRadius(radius);
    rightBtn_->setCornerRadius(radius);
    titleLabel_->setFont(kit::Font(kFontName, scaleWidth6(34)));
    ensureLabel_->setFont(kit::Font(kFontName, scaleWidth6(28)));
    leftBtn_->setTitleFont(kit::Font(kFontName, scaleWidth6(32)));
    rightBtn_->setTitleFont(kit::Font(kFontName, scaleWidth6(32)));
}
