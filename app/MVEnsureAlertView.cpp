#include "app/MVEnsureAlertView.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/Animation.h"

namespace {

const char* const kFontName = "HiraKakuProN-W3";

kit::Color backdropColor() { return kit::Color{30 / 255.0, 30 / 255.0, 30 / 255.0, 0.5}; }

}  // namespace

MVEnsureAlertView::MVEnsureAlertView()
    : titleLabel_(std::make_shared<kit::Label>()),
      contentLabel_(std::make_shared<kit::Label>()),
      ensureBtn_(kit::Button::make()) {
    titleLabel_->setTextAlignment(kit::TextAlignment::Center);
    titleLabel_->setTextColor(ZTColor_hexValue::colorWithHexString("333333"));
    contentLabel_->setTextAlignment(kit::TextAlignment::Center);
    contentLabel_->setTextColor(ZTColor_hexValue::colorWithHexString("666666"));
    ensureBtn_->setAdjustsImageWhenHighlighted(false);
    ensureBtn_->setClipsToBounds(true);
    ensureBtn_->setAccessibilityIdentifier("alert.ensure");
    setClipsToBounds(true);
}

MVEnsureAlertView::~MVEnsureAlertView() = default;

std::shared_ptr<MVEnsureAlertView> MVEnsureAlertView::ensureAlertView() { return load<MVEnsureAlertView>(); }

void MVEnsureAlertView::awakeFromNib() {
    addSubview(titleLabel_);
    addSubview(contentLabel_);
    addSubview(ensureBtn_);
    std::weak_ptr<MVEnsureAlertView> weak = std::static_pointer_cast<MVEnsureAlertView>(shared_from_this());
    ensureBtn_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto self = weak.lock()) self->ensureBtnClick();
    });
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(ZTColor_hexValue::colorWithHexString("959595"));
    addSubview(deviderLine_);
}

void MVEnsureAlertView::setEnsureHandler(std::function<void()> handler) {
    if (!handler) return setEnsureHandler(Handler{});
    setEnsureHandler(Handler([h = std::move(handler)](MVEnsureAlertView&) { h(); }));
}

void MVEnsureAlertView::applyEnsureModel(const MVEnsureAlertViewModel& model) {
    ensureModel_ = model;
    titleLabel_->setText(model.titleText);
    contentLabel_->setText(model.contentText);
    ensureBtn_->setTitle(model.ensureTitle);
}

void MVEnsureAlertView::setEnsureModel(const MVEnsureAlertViewModel& model) {
    applyEnsureModel(model);
    const kit::Color gray = ZTColor_hexValue::colorWithHexString("DBDBDB");
    setBackgroundColor(gray);
    ensureBtn_->setBackgroundColor(gray);
    ensureBtn_->setTitleColor(ZTColor_hexValue::colorWithHexString("FF4747"));
}

void MVEnsureAlertView::show() {
    auto key = kit::Window::keyWindow();
    window_ = key;
    auto bg = std::make_shared<kit::View>(kit::Window::keyWindowBounds());
    bg->setBackgroundColor(backdropColor());
    bg->setAccessibilityIdentifier("alert.backdrop");
    bg->addSubview(shared_from_this());
    if (key) key->addSubview(bg);
    bgView_ = bg;
    layoutIfNeeded();
    addKeyframeAnimation(kit::KeyframeAnimation::popIn());
}

void MVEnsureAlertView::ensureBtnClick() {
    if (acted_) return;
    acted_ = true;
    ensureBtn_->setEnabled(false);
    auto keep = shared_from_this();
    if (Handler h = ensureHandler_) h(*this);
    dismiss();
}

void MVEnsureAlertView::dismiss() {
    auto bg = bgView_.lock();
    if (!bg || dismissing_) return;
    dismissing_ = true;
    acted_ = true;
    ensureBtn_->setEnabled(false);
    std::weak_ptr<MVEnsureAlertView> weak = std::static_pointer_cast<MVEnsureAlertView>(shared_from_this());
    kit::View::animate(kFadeOutSeconds, [&bg] { bg->setAlpha(0); },
                       [weak, weakBg = std::weak_ptr<kit::View>(bg)](bool) {
                           if (auto b = weakBg.lock()) b->removeFromSuperview();
                           if (auto self = weak.lock()) {
                               self->window_.reset();
                               self->bgView_.reset();
                               // The handler may hold the screen that showed the alert.
                               self->ensureHandler_ = nullptr;
                           }
                       });
}

MVEnsureAlertView::Design MVEnsureAlertView::design() const {
    return {{90, 441, 570, 290}, {0, 57, 570, 36}, {0, 117, 570, 36}, {0, 190, 570, 100}, 185, 570};
}

void MVEnsureAlertView::layoutSubviews() {
    const Design d = design();
    setScaleFrame6(*this, d.alert);
    setScaleFrame6(titleLabel_, d.title);
    setScaleFrame6(contentLabel_, d.body);
    setScaleFrame6(ensureBtn_, d.button);
    // Half a point high on every screen.
    if (deviderLine_) setScaleFrame6(deviderLine_, {0, d.dividerY, d.dividerWidth, 0.5 * 1334 / scaleScreenHeight()});
    const double radius = scaleWidth6(10);
    setCornerRadius(radius);
    ensureBtn_->setCornerRadius(radius);
    titleLabel_->setFont(kit::Font(kFontName, scaleWidth6(34)));
    contentLabel_->setFont(kit::Font(kFontName, scaleWidth6(28)));
    ensureBtn_->setTitleFont(kit::Font(kFontName, scaleWidth6(32)));
}
